#pragma once

#include "cat/sprites/OverlayPixel.h"
#include "cat/sprites/SpriteFrame.h"
#include "cat/views/CatFigureLayer.h"
#include "shell/WardrobeCases.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The hat, the neck item and the weather's scarf over the cat, pixel for
// pixel on its sheet grid, mirrored with it. A dragon wears none of them.
class CatWearView : public CatFigureLayer {
    Q_OBJECT
public:
    // One item's pixels on the frame and its colours (0xRRGGBB) by palette index.
    struct Overlay {
        std::vector<OverlayPixel> pixels;
        std::span<const std::uint32_t> colors;
    };

    explicit CatWearView(CatBrain& brain, QWidget* parent = nullptr);

    // The hat on a frame, moved as the frame's key says; none where it has no picture.
    static std::optional<Overlay> hatPixels(CatHat hat, SpriteFrame frame);
    static std::optional<Overlay> neckPixels(CatNeck neck, SpriteFrame frame);
    // The scarf's pixels, index 1 its red and 2 its shade; empty where it has none.
    static std::span<const OverlayPixel> scarf(SpriteFrame frame);
    // What a cat wears over the frame, back to front: the neck item unless the
    // scarf covers it, the hat, then the scarf. Items without pixels are left out.
    static std::vector<Overlay> outfit(SpriteFrame frame, CatHat hat, CatNeck neck, bool scarfOn);

protected:
    Look look() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the cat wears now; nothing on a dragon.
    std::vector<Overlay> worn() const;
};
