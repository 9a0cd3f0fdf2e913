/*
 * Asks the server how long ago the last input came, on every call, and answers 0 when it can't
 * tell.
 */
#include "platform/x11/X11InputIdle.h"

#include "platform/log/DebugLog.h"
#include "platform/x11/X11Connection.h"

#include <xcb/screensaver.h>

#include <cstdlib>

double X11InputIdle::secondsSinceInput()
{
    xcb_connection_t* connection = X11::connection();
    // This reply belongs to xcb's own cache and must not be freed, unlike the query's below.
    const xcb_query_extension_reply_t* extension =
        connection ? xcb_get_extension_data(connection, &xcb_screensaver_id) : nullptr;
    if (extension && extension->present) {
        xcb_screensaver_query_info_reply_t* reply = xcb_screensaver_query_info_reply(
            connection, xcb_screensaver_query_info(connection, X11::rootWindow()), nullptr);
        if (reply) {
            // Milliseconds to seconds: 2500 becomes 2.5.
            const double seconds = reply->ms_since_user_input / 1000.0;
            std::free(reply);
            return seconds;
        }
    }
    // A failed query lands here too; later calls still ask again.
    if (!reported_) {
        reported_ = true;
        DebugLog::write(QStringLiteral("idle"),
                        QStringLiteral("время без ввода неизвестно — уход не замечается"));
    }
    return 0;
}
