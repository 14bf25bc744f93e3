#include "notices/BackendLogCallback.h"

#include "platform/LogExcerpt.h"
#include "runtime/Log.h"

// "response " and the answer, joined by one blank like every two-part log line; an answer of
// any length gives one line of a readable length.
void BackendLogCallback::onSuccess(const platform::JsonValue& result)
{
    rt::Log::write("response  " + platform::logExcerpt(result.toJson()));
}

void BackendLogCallback::onException(const platform::JsonValue& error)
{
    rt::Log::write("response  " + platform::logExcerpt(error.toJson()));
}
