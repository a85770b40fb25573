// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plot_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "plot/plot_module.h"

namespace vornel::cli {
namespace {

using Rendered = Expected<std::string>;

// Where the module may be, best first.
std::vector<std::filesystem::path> ModuleCandidates() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path folder = program.parent_path();
  return {folder / plot::kPlotModuleFile,
          (folder / VORNEL_PLOT_MODULE_RELATIVE / plot::kPlotModuleFile).lexically_normal()};
}

// The drawing function of the first candidate that loads and is of this
// program's version; nullptr with `why` filled otherwise. The module stays
// loaded for the rest of the run: Qt is not made to be unloaded.
plot::PlotModuleRender LoadRender(std::string& why) {
  const std::vector<std::filesystem::path> candidates = ModuleCandidates();
  if (candidates.empty()) {
    why = "cannot find the program's own folder";
    return nullptr;
  }
  for (const std::filesystem::path& path : candidates) {
    if (!std::filesystem::exists(path)) {
      why += (why.empty() ? "" : "; ") + path.string() + " does not exist";
      continue;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* reason = dlerror();
      why += (why.empty() ? "" : "; ") + std::string(reason != nullptr ? reason : path.c_str());
      continue;
    }
    const auto version =
        reinterpret_cast<plot::PlotModuleVersion>(dlsym(module, plot::kPlotModuleVersionSymbol));
    const auto render =
        reinterpret_cast<plot::PlotModuleRender>(dlsym(module, plot::kPlotModuleRenderSymbol));
    if (version == nullptr || render == nullptr ||
        std::string_view(version()) != VORNEL_VERSION) {
      why += (why.empty() ? "" : "; ") + path.string() + " is not this version's plot module";
      dlclose(module);
      continue;
    }
    return render;
  }
  return nullptr;
}

}  // namespace

FigureRenderer PlotModuleRenderer() {
  return [](const plot::ResponseFigure& figure, plot::ImageFormat format) {
    std::string why;
    const plot::PlotModuleRender render = LoadRender(why);
    if (render == nullptr) return Rendered(Fail("plotting is not available: " + why));
    std::string bytes, error;
    if (!render(figure, format, bytes, error)) return Rendered(Fail(error));
    return Rendered(std::move(bytes));
  };
}

}  // namespace vornel::cli
