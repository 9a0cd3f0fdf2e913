#pragma once

#include <span>

// The video-conferencing services a meeting's call link may lead to.
struct MeetingHost {
    const char* host; // matched with its subdomains
    const char* path; // a path prefix the link must have; empty for any
};

std::span<const MeetingHost> meetingHosts();
