// Which way the window draws: on the GPU, or in software when the machine has no GPU or
// its OpenGL is only a rasteriser running on the CPU (which costs more memory and CPU than
// drawing in software directly). Pure decisions, no SDL: the front end asks and acts.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// What the player or the command line asked for (--renderer, TARNVALE_RENDERER).
enum class RenderPath { Auto, Gpu, Software };

/// "auto", "gpu" or "software"; nullopt for anything else.
std::optional<RenderPath> parseRenderPath(std::string_view text);
const char* renderPathName(RenderPath path);

/// True when an OpenGL renderer string (or SDL's renderer name) names a rasteriser that
/// runs on the CPU: Mesa's llvmpipe, softpipe and swrast, SwiftShader, Microsoft's GDI.
bool isCpuRasteriser(std::string_view rendererName);

/// Decided before the window is made: the software path at once (both of SDL's hints set,
/// so no OpenGL is loaded at all) when it was asked for, or in Auto when the machine has no
/// GPU device or its OpenGL is told to run in software.
bool softwareFromTheStart(RenderPath asked, bool gpuDevicePresent, bool glForcedToSoftware);

/// Decided once a GPU renderer is running: fall back to software in Auto when what it
/// turned out to be is a CPU rasteriser (a forced "gpu" keeps it).
bool softwareAfterProbe(RenderPath asked, std::string_view rendererName, std::string_view glRenderer);

}  // namespace engine
