/*
 * Opens libcurl with dlopen, fills a table of function pointers by symbol name and runs curl's
 * global setup. load() does this once and gives the same table, or the same error, from then on; a
 * failed attempt is not repeated.
 */
#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace sf::curl {

namespace {

// The soname of libcurl's stable ABI.
constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
    Api api{};
    std::string error;
    bool ok = false;
};

Loaded open() {
    Loaded l;
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // kept open for the life of the process
    if (!lib) {
        const char* why = dlerror();
        l.error = why ? why : kLibrary;
        return l;
    }
    bool all = true;
    // Casts each symbol to the type its pointer already has. A missing one is null and clears
    // `all`, which is checked once after the last bind.
    auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        all = all && fn;
    };
    Api& a = l.api;
    bind(a.easy_init, "curl_easy_init");
    bind(a.easy_cleanup, "curl_easy_cleanup");
    bind(a.easy_setopt, "curl_easy_setopt");
    bind(a.easy_getinfo, "curl_easy_getinfo");
    bind(a.easy_strerror, "curl_easy_strerror");
    bind(a.multi_init, "curl_multi_init");
    bind(a.multi_cleanup, "curl_multi_cleanup");
    bind(a.multi_add_handle, "curl_multi_add_handle");
    bind(a.multi_remove_handle, "curl_multi_remove_handle");
    bind(a.multi_perform, "curl_multi_perform");
    bind(a.multi_info_read, "curl_multi_info_read");
    bind(a.multi_poll, "curl_multi_poll");
    bind(a.multi_wakeup, "curl_multi_wakeup");
    bind(a.slist_append, "curl_slist_append");
    bind(a.slist_free_all, "curl_slist_free_all");
    decltype(&::curl_global_init) globalInit = nullptr;
    bind(globalInit, "curl_global_init");
    if (!all) {
        l.error = std::string(kLibrary) + " is older than this game needs";
        return l;
    }
    // Has to succeed before the table is handed out, as curl's other functions rely on it.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = std::string(kLibrary) + " could not set itself up";
        return l;
    }
    l.ok = true;
    return l;
}

}  // namespace

const Api* load(std::string& error) {
    // A function-local static: the first caller runs open() and threads arriving meanwhile wait
    // for it. `error` is written only on failure.
    static const Loaded loaded = open();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace sf::curl
