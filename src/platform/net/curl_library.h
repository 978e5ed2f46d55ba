#pragma once
// libcurl, opened at the first request instead of linked: a run that never uses the network
// (every headless and recorded one) neither loads it nor the TLS libraries it pulls in, which
// cost a fifth more memory at start-up.
#include <curl/curl.h>

#include <string>

namespace sf::curl {

struct Api {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

// The library loaded and set up, once for the process (any thread may ask); nullptr when it
// cannot be, with the reason in `error`.
const Api* load(std::string& error);

}  // namespace sf::curl
