// Loading a web page over HTTP or HTTPS (libcurl): certificates checked
// against the system's store, redirects followed, the proxy the environment
// names, gzip and deflate bodies, bounded times, size and headers, and the
// page text turned into the program's code page 1251. An address with a login
// (a user name or password before the host) is refused, also as the target
// of a redirect: the loader sends no credentials.
// Window-free: the hidden page loaders of the windows run it on a thread of
// their own, so the windows stay responsive while a page loads.
#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace rtl {

// True for an address of the web ("http://" or "https://", a host, no blanks,
// quotes or control characters): what may be handed to a browser or loaded.
bool IsWebLink(std::string_view text);

// The address as it may be shown or logged: a password before the host
// becomes "***" ("http://player:***@host/"); anything else is kept.
std::string WithoutPassword(std::string_view address);

// The page text in code page 1251, from the charset that the Content-Type
// header names or, without one, a byte order mark or the page's own meta
// tag. UTF-8 and KOI8-R are converted; 1251 and unknown charsets are kept.
std::string PageTextTo1251(std::string_view body, std::string_view contentType);

// What a caller that sets none gets. A time of 0 or less, or fewer than 0
// redirects, fails the load: it never runs without a limit.
struct HttpLimits {
    int connectMs = 10000;  // to connect (and agree on encryption)
    int readMs = 20000;     // the whole load, redirects included, to the last byte
    size_t maxBytes = 16u << 20;  // of the page as it is once unpacked
    int maxRedirects = 5;
    size_t maxHeaderBytes = 64u << 10;  // of the header lines of one answer
};

// Why a load failed, for callers that go on or stop by it.
enum class HttpFailure {
    kNone,
    kPage,         // the site answered, only not with this page: the next may come
    kNoAnswer,     // no answer at all (host not found, no connection, no response in time)
    kCertificate,  // the site's certificate was refused: nothing it gives can be trusted
    kRequest,      // the load was refused before any request (the address, a limit, the library)
};

struct HttpResult {
    bool ok = false;    // a 2xx response was read whole
    HttpFailure failure = HttpFailure::kNone;
    // The code of the answer the failure came with; 0 when the site gave no
    // answer at all (host not found, no connection, certificate refused, no
    // response in time).
    int status = 0;
    std::string text;   // the page in code page 1251 (only when ok)
    std::string error;  // why not, when not ok
};

// GET with the limits above; `cancel` (may be null) stops it within about a
// tenth of a second. Blocking: run it off the GUI thread.
// The environment variable NORVIX_EXTRA_CA_FILE may name a PEM file of
// certificate authorities trusted besides the system's (a local test site).
HttpResult HttpGet(const std::string& url, const HttpLimits& limits = {},
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace rtl
