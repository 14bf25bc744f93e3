#pragma once

#include "platform/JsonValue.h"

namespace platform {

// The result handler of one hosted-backend request: exactly one of the two is called.
class BackendCallback {
public:
    virtual ~BackendCallback() = default;
    virtual void onSuccess(const JsonValue& result) = 0;
    virtual void onException(const JsonValue& error) = 0;
};

} // namespace platform
