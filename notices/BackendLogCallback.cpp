#include "notices/BackendLogCallback.h"

#include "runtime/Log.h"

// "response " and the answer, joined by one blank like every two-part log line.
void BackendLogCallback::onSuccess(const platform::JsonValue& result)
{
    rt::Log::write("response  " + result.toJson());
}

void BackendLogCallback::onException(const platform::JsonValue& error)
{
    rt::Log::write("response  " + error.toJson());
}
