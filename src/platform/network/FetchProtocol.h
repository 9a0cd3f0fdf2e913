#pragma once

// What the app and its HTTP worker program share. One GET per start:
//
//   kestrova-fetch [--user-agent TEXT] [--transfer-timeout SECONDS]
//                  [--timeout SECONDS] [--max-bytes N] -- URL
//
// Only https is fetched, and plain http to this computer's own loopback
// addresses (local test servers); redirects follow the same rule, at most
// `maxRedirects`. No cookies are sent or kept, nothing is cached. An answer's
// body goes to standard output whole once it has all arrived (unpacked, when
// it came as gzip or deflate; --max-bytes counts what it unpacks to), and its
// status to standard error as the line "status N"; the exit code says how it went.
namespace FetchProtocol {

enum Exit : int {
    answered = 0, // an HTTP answer, whatever its status
    usage = 64, // as sysexits; 1 is left to crashes and sanitizers
    refused = 2, // the address (or a redirect's) is not one this program fetches
    network = 3, // no answer: connection, name, TLS, too many redirects
    timedOut = 4,
    tooLarge = 5,
};

inline constexpr int maxRedirects = 5;
inline constexpr char statusPrefix[] = "status ";

} // namespace FetchProtocol
