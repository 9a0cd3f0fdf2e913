/*
 * Holds the fixed table of host and path prefix pairs that `LinkDetector::isConferencing` compares
 * links with.
 */
#include "tabs/calendar/MeetingHosts.h"

#include <array>

namespace {

// Hosts must be in lower case, as the link's host is lowered before comparing; an empty path
// accepts every path.
constexpr std::array hosts{
    MeetingHost{"zoom.us", ""},
    MeetingHost{"zoom.com", ""},
    MeetingHost{"meet.google.com", ""},
    MeetingHost{"teams.microsoft.com", ""},
    MeetingHost{"teams.live.com", ""},
    MeetingHost{"webex.com", ""},
    MeetingHost{"whereby.com", ""},
    MeetingHost{"meet.jit.si", ""},
    MeetingHost{"gotomeeting.com", ""},
    MeetingHost{"meet.goto.com", ""},
    MeetingHost{"bluejeans.com", ""},
    MeetingHost{"chime.aws", ""},
    MeetingHost{"telemost.yandex.ru", ""},
    MeetingHost{"vk.com", "/call/"},
};

} // namespace

std::span<const MeetingHost> meetingHosts()
{
    return hosts;
}
