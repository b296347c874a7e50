// The rule both picture caches keep while frames follow each other: a picture not made yet is
// made only when it is asked for on two frames running, so that a size that changes every
// frame is drawn from what is already made and pushes nothing out.
#pragma once

#include <cstdint>
#include <map>

namespace brimwell {

// `Map` maps a picture's key to the frame it was last asked for in (std::map or
// std::unordered_map).
template <class Map>
class SteadyAsks {
  public:
    // A new frame: what was not asked for in the last one has passed.
    void begin_frame() {
        ++frame_;
        std::erase_if(asked_, [this](const auto& a) { return a.second + 1 < frame_; });
    }
    // Whether `key` was asked for in the last frame too; noted for this one when not.
    bool steady(const typename Map::key_type& key) {
        const auto [it, first] = asked_.try_emplace(key, frame_);
        if (first) return false;
        if (it->second + 1 == frame_) {
            asked_.erase(it);
            return true;
        }
        it->second = frame_;
        return false;
    }

  private:
    Map asked_;
    std::uint64_t frame_ = 0;
};

}  // namespace brimwell
