/*
 * Passes each line to one process-wide sink, or to stderr while that sink is empty.
 */
#include "platform/storage/content_log.h"

#include <cstdio>
#include <utility>

namespace sf {

namespace {
ContentLogSink& sink() {
    static ContentLogSink s;
    return s;
}
}  // namespace

void setContentLog(ContentLogSink s) { sink() = std::move(s); }

void contentLog(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    // The view may lack a terminating null, hence the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace sf
