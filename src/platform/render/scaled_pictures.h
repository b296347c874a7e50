// Pictures scaled to the size they are drawn at, kept from frame to frame, so that the
// pictures of a panel that stands still are scaled once rather than every frame. The
// off-screen target's batcher uses them. Internal to the render module.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/soft_raster.h"
#include "platform/render/steady_asks.h"

namespace brimwell {

// A picture scaled and tinted for drawing: premultiplied pixels, and whether every one of
// them is opaque (so that it hides what lies under it).
struct PreparedPicture {
    std::vector<std::uint32_t> pixels;
    bool opaque = false;
};

class ScaledPictures {
  public:
    // Pictures of at least this many pixels are kept; smaller ones cost little to scale.
    static constexpr int kKeepFrom = 4096;
    // At most this many pictures and pixels in all; the least recently drawn go first.
    static constexpr std::size_t kMaxPictures = 256;
    static constexpr std::size_t kMaxPixels = std::size_t{6} << 20;

    // The part `from` of `source` scaled onto `to`, as scale_picture() makes it for the
    // pixels `span` (which becomes covered_pixels(to)), kept or made now. Null when the
    // picture is too large to keep (more than a quarter of kMaxPixels), or while it waits
    // to hold still (see set_wait_for_steady()). Valid until the next call. `ahead`: made
    // and kept now, before the frames that draw it.
    const std::vector<std::uint32_t>* get(const PixelSource& source, const PixelRect& from,
                                          const PixelRect& to, PixelSpan& span, bool ahead = false);
    // The same picture tinted by `tint` and premultiplied, ready for
    // soft::blend_premultiplied_row(); kept apart from the untinted one.
    const PreparedPicture* prepared(const PixelSource& source, const PixelRect& from,
                                    const PixelRect& to, Rgba8 tint, PixelSpan& span,
                                    bool ahead = false);

    // With `on`, a picture is kept once it is asked for at the same size and place on two
    // frames running (begin_frame() says when one begins), or ahead; a picture whose size
    // animates is scaled each frame instead of pushing the kept ones out. Off by default:
    // kept at once.
    void set_wait_for_steady(bool on) { wait_for_steady_ = on; }
    void begin_frame();

    std::size_t size() const { return kept_.size(); }
    // How many pictures were made and kept so far.
    std::size_t made() const { return made_; }

  private:
    struct Key {
        const std::uint32_t* pixels;
        PixelRect from;
        float w, h, fx, fy;  // the size on screen and where it starts within a pixel
        std::uint32_t tint;  // 0: straight alpha, untinted
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Kept {
        PreparedPicture picture;
        std::uint64_t used;
    };
    Kept* find(const PixelSource& source, const PixelRect& from, const PixelRect& to,
               std::uint32_t tint, PixelSpan& span, bool ahead, bool& fresh);
    std::unordered_map<Key, Kept, KeyHash> kept_;
    std::size_t total_ = 0;
    std::uint64_t clock_ = 0;
    bool wait_for_steady_ = false;
    // Pictures asked for and not kept yet.
    SteadyAsks<std::unordered_map<Key, std::uint64_t, KeyHash>> asked_;
    std::size_t made_ = 0;
};

}  // namespace brimwell
