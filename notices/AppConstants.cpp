/*
 * Forwards each setting by reference to a field of Globals::settings(), with no copy made;
 * ProjectNo() reads pushSender and UserId() reads userPrefix.
 */
#include "notices/AppConstants.h"

#include "host/Globals.h"
#include "platform/Settings.h"

const std::string& AppConstants::ApiKey() { return Globals::settings().apiKey; }

const std::string& AppConstants::SecretKey() { return Globals::settings().secretKey; }

const std::string& AppConstants::ProjectNo() { return Globals::settings().pushSender; }

const std::string& AppConstants::UserId() { return Globals::settings().userPrefix; }
