// The count of a waiting prompt: while its object is shown it fills a bar and counts a
// percentage up over 15 seconds, then hides the object, so that a prompt whose ad never answers
// closes by itself. Shown again, it counts from 0 again.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace brimwell {

class UiLabel;
class UiProgressBar;

class LoadingAd : public Component {
  public:
    // The progress fill, 0 to 1.
    Handle<UiProgressBar> loading;
    // The progress text, "37%".
    Handle<UiLabel> PERCENTAGE;

    // The count: a timed sequence that wakes once a frame.
    Routine loadAd();

  protected:
    void on_enable() override;
    void on_disable() override;

  private:
    float startTime = 15;  // the length of the count in seconds
};

class Registry;

void register_loading_ad(Registry& registry);

}  // namespace brimwell
