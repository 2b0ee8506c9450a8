/*
 * Turns the path asked for and what is known of the machine into a yes or no on drawing in
 * software, in two stages: before a window exists, and after a running renderer has given its
 * names. An explicit gpu or software settles both stages; only Auto weighs the evidence. Nothing
 * is stored, so an answer depends on the arguments alone.
 */
#include "engine/platform/RenderChoice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

std::optional<RenderPath> parseRenderPath(std::string_view text) {
  if (text == "auto") return RenderPath::Auto;
  if (text == "gpu") return RenderPath::Gpu;
  if (text == "software") return RenderPath::Software;
  return std::nullopt;
}

const char* renderPathName(RenderPath path) {
  switch (path) {
    case RenderPath::Auto: return "auto";
    case RenderPath::Gpu: return "gpu";
    case RenderPath::Software: return "software";
  }
  return "auto";
}

bool isCpuRasteriser(std::string_view rendererName) {
  std::string lower(rendererName);
  // The words below are lower case, so "LLVMpipe (256 bits)" has to become "llvmpipe (256 bits)"
  // to match.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* word :
       {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe", "gdi generic"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

bool softwareFromTheStart(RenderPath asked, bool gpuDevicePresent, bool glForcedToSoftware) {
  switch (asked) {
    case RenderPath::Software: return true;
    case RenderPath::Gpu: return false;
    case RenderPath::Auto: return !gpuDevicePresent || glForcedToSoftware;
  }
  return false;
}

bool softwareAfterProbe(RenderPath asked, std::string_view rendererName, std::string_view glRenderer) {
  if (asked != RenderPath::Auto) return asked == RenderPath::Software;
  // The name "software" means drawing already happens there, so there is nothing to switch to.
  return rendererName == "software" ? false : isCpuRasteriser(rendererName) || isCpuRasteriser(glRenderer);
}

}  // namespace engine
