#pragma once

#include "platform/BackendCallback.h"

// The answer to one device-token request, written to the development log and nothing else:
// nothing is shown, stored or retried.
class BackendLogCallback final : public platform::BackendCallback {
public:
    void onSuccess(const platform::JsonValue& result) override;
    void onException(const platform::JsonValue& error) override;
};
