/*
 * Lays out the framed banners: banner() is the common frame, and result_banner() fills it with a
 * green or red look chosen by `ok`. The result text may span several lines, with runs of blank
 * ones reduced, while the target path is flattened to one.
 */
#include "views/result_banner.hpp"

#include "views/builders.hpp"

#include "ui/shown_text.hpp"

namespace veltrano::views {

ui::Node banner(ui::News news, ui::Node icon, ui::Node text, std::string background, std::string border) {
    ui::Node content = ui::row({std::move(icon), std::move(text)}, 11);
    content.wrap = true;
    ui::Node box = ui::container(std::move(content));
    box.padding = all_sides(15);
    box.radius = 12;
    box.background = std::move(background);
    box.border = frame(std::move(border));
    box.announces = news;
    return box;
}

ui::Node result_banner(const std::string& line, bool ok, const std::string& other_target) {
    ui::Node text = txt(ui::few_blank_lines(line), 13, theme::WHITE, true);
    if (!other_target.empty()) {
        // Read beside another installation's path, the line would seem to be about that one.
        text = ui::column({std::move(text), txt("대상: " + ui::one_line(other_target), 12, theme::MUTED)}, 5);
        // Only the two-line form is told to expand; a lone text keeps its own width.
        text.expand = true;
    }
    return banner(ui::News::result, ui::icon(ok ? "CHECK_CIRCLE" : "ERROR_OUTLINE", ok ? theme::GREEN : theme::RED, 22),
                  std::move(text), ok ? "#12362A" : "#38202F", ok ? "#2E7D5B" : "#723E50");
}

}  // namespace veltrano::views
