#include "views/result_banner.hpp"

#include "views/builders.hpp"

namespace veltrano::views {

ui::Node result_banner(const std::string& line, bool ok) {
    ui::Node content = ui::row({ui::icon(ok ? "CHECK_CIRCLE" : "ERROR_OUTLINE", ok ? theme::GREEN : theme::RED, 22),
                                txt(line, 13, theme::WHITE, true)},
                               11);
    content.wrap = true;
    ui::Node banner = ui::container(std::move(content));
    banner.padding = all_sides(15);
    banner.radius = 12;
    banner.background = ok ? "#12362A" : "#38202F";
    banner.border = frame(ok ? "#2E7D5B" : "#723E50");
    return banner;
}

}  // namespace veltrano::views
