#include "platform/x11/X11ScreenGrab.h"

#include "platform/core/MainThread.h"
#include "platform/x11/X11Connection.h"

#include <xcb/shm.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

// The picture format of the root's pixels: 32 bits a pixel (depth 24 or 32)
// or 16 (5-6-5), in the client's byte order; anything else is not read.
struct PixelLayout {
    QImage::Format format = QImage::Format_Invalid;
    int bitsPerPixel = 0;
    int scanlinePad = 0;

    qsizetype stride(int width) const
    {
        return (qsizetype(width) * bitsPerPixel + scanlinePad - 1) / scanlinePad * scanlinePad / 8;
    }
};

const xcb_visualtype_t* visualType(const xcb_setup_t* setup, xcb_visualid_t id)
{
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id)
                    return visuals.data;
    return nullptr;
}

PixelLayout rootLayout(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_t* root = xcb_setup_roots_iterator(setup).data;
    PixelLayout layout;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == root->root_depth) {
            layout.bitsPerPixel = formats.data->bits_per_pixel;
            layout.scanlinePad = formats.data->scanline_pad;
        }
    const xcb_visualtype_t* type = visualType(setup, root->root_visual);
    const bool lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (!type || lsbFirst != (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) || layout.scanlinePad <= 0)
        return layout;
    if (layout.bitsPerPixel == 32 && type->red_mask == 0xFF0000 && type->green_mask == 0xFF00 && type->blue_mask == 0xFF)
        layout.format = QImage::Format_RGB32;
    else if (layout.bitsPerPixel == 16 && type->red_mask == 0xF800 && type->green_mask == 0x7E0 && type->blue_mask == 0x1F)
        layout.format = QImage::Format_RGB16;
    return layout;
}

// Whether the server can put pictures into memory shared with this process
// (MIT-SHM): a local server that reaches the process's segments, which one
// in another container may not. Asked once, with a small segment.
bool sharedMemoryWorks(xcb_connection_t* c)
{
    static const bool works = [c] {
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
        if (!shm || !shm->present)
            return false;
        const int id = ::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
        if (id < 0)
            return false;
        void* memory = ::shmat(id, nullptr, 0);
        ::shmctl(id, IPC_RMID, nullptr);
        if (memory == reinterpret_cast<void*>(-1))
            return false;
        const xcb_shm_seg_t segment = xcb_generate_id(c);
        xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, std::uint32_t(id), 0));
        const bool attached = error == nullptr;
        std::free(error);
        if (attached)
            xcb_shm_detach(c, segment);
        ::shmdt(memory);
        return attached;
    }();
    return works;
}

// One area asked for: through a shared segment (the reply is a few bytes
// and holds nothing else up on Qt's connection), or as plain pixels in the
// reply (megabytes read off the socket).
struct Request {
    QSize size;
    std::optional<xcb_shm_get_image_cookie_t> shared{};
    xcb_shm_seg_t segment = 0;
    void* memory = nullptr;
    std::optional<xcb_get_image_cookie_t> plain{};
};

Request ask(xcb_connection_t* c, const QRect& area, const PixelLayout& layout, bool shared)
{
    Request request{area.size()};
    if (!area.isValid() || layout.format == QImage::Format_Invalid)
        return request;
    const auto x = std::int16_t(area.x()), y = std::int16_t(area.y());
    const auto width = std::uint16_t(area.width()), height = std::uint16_t(area.height());
    if (shared) {
        const int id = ::shmget(IPC_PRIVATE, std::size_t(layout.stride(area.width()) * area.height()), IPC_CREAT | 0600);
        void* memory = id < 0 ? reinterpret_cast<void*>(-1) : ::shmat(id, nullptr, 0);
        if (id >= 0)
            // Gone once both sides have let go of it, however the app ends.
            ::shmctl(id, IPC_RMID, nullptr);
        if (memory != reinterpret_cast<void*>(-1)) {
            request.memory = memory;
            request.segment = xcb_generate_id(c);
            xcb_shm_attach(c, request.segment, std::uint32_t(id), 0);
            request.shared = xcb_shm_get_image(c, X11::rootWindow(), x, y, width, height, ~0u,
                                               XCB_IMAGE_FORMAT_Z_PIXMAP, request.segment, 0);
            return request;
        }
    }
    request.plain = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, X11::rootWindow(), x, y, width, height, ~0u);
    return request;
}

// A deep copy in RGB32: the memory it is read from goes with the request.
QImage copied(const uchar* pixels, QSize size, const PixelLayout& layout)
{
    const QImage view(pixels, size.width(), size.height(), layout.stride(size.width()), layout.format);
    return layout.format == QImage::Format_RGB32 ? view.copy() : view.convertToFormat(QImage::Format_RGB32);
}

QImage pictureOf(xcb_connection_t* c, const Request& request, const PixelLayout& layout)
{
    xcb_generic_error_t* error = nullptr;
    if (request.shared) {
        const std::unique_ptr<xcb_shm_get_image_reply_t, decltype(&std::free)> reply(
            xcb_shm_get_image_reply(c, *request.shared, &error), &std::free);
        std::free(error);
        const QImage picture = reply ? copied(static_cast<const uchar*>(request.memory), request.size, layout) : QImage();
        xcb_shm_detach(c, request.segment);
        xcb_flush(c);
        ::shmdt(request.memory);
        return picture;
    }
    if (!request.plain)
        return {};
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c, *request.plain, &error), &std::free);
    std::free(error);
    if (!reply || xcb_get_image_data_length(reply.get()) < layout.stride(request.size.width()) * request.size.height())
        return {};
    return copied(xcb_get_image_data(reply.get()), request.size, layout);
}

} // namespace

void X11ScreenGrab::take(const QList<QRect>& areas, const QObject* context, std::function<void(QList<QImage>)> done)
{
    xcb_connection_t* c = X11::connection();
    const PixelLayout layout = c ? rootLayout(c) : PixelLayout();
    const bool shared = c && sharedMemoryWorks(c);
    QList<Request> requests;
    for (const QRect& area : areas)
        requests.append(c ? ask(c, area, layout, shared) : Request{area.size()});
    if (c)
        xcb_flush(c);
    worker_.async([c, requests, layout, context, done = std::move(done)] {
        QList<QImage> pictures;
        for (const Request& request : requests)
            pictures.append(pictureOf(c, request, layout));
        MainThread::post(context, [done, pictures] { done(pictures); });
    });
}
