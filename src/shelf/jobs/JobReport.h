#pragma once

#include "shelf/protocol/ShelfJob.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// What a job tells as it goes, as the events of ShelfJob.h: the worker
// program writes them out, tests collect them. Every file a job makes goes
// through here, so its name is taken before it is written and only a whole
// file is told as made.
class JobReport {
public:
    explicit JobReport(std::function<void(const ShelfJobEvent&)> send) : send_(std::move(send)) {}

    void progress(int source);
    // The first free "stem.ext" (then "stem 2.ext", …) in `folder`, created
    // empty and exclusively and told as reserved; empty when none could be.
    QString reserve(const QString& folder, const QString& stem, const QString& extension);
    // Writes `bytes` whole into the reserved `path` and tells it made from
    // `source`; on failure the reservation is removed. `pages` for a PDF.
    bool write(int source, const QString& path, const QByteArray& bytes, int pages = 0);
    // Gives up a reserved name unwritten.
    void release(const QString& path);
    void noFace(int source);
    void skipped(int source);
    void picture(int source, const QImage& image, std::optional<int> pdfIndex = std::nullopt, int pages = 0);
    void send(const ShelfJobEvent& event) { send_(event); }

private:
    std::function<void(const ShelfJobEvent&)> send_;
};
