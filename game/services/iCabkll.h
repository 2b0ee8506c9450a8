// The callback interface of rewarded videos: a window that offers a video passes itself
// to SDKApiToolClass::showRewardedAds and hears back here when the reward is earned.
#pragma once

namespace tarnvale {

class iCabkll {
 public:
  virtual ~iCabkll() = default;
  virtual void onCloseCallBack() = 0;
  virtual void onCompleteCallBack() = 0;
};

}  // namespace tarnvale
