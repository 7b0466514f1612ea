/*
 * Builds the game screen in two steps: a panel that searches for installations and lists them in a
 * dropdown, and a panel that shows the chosen path and leads on to the patch screen. The list and
 * the choice both come from ClientState; a pick goes out through select_game and shows once the
 * state carries it.
 */
#include "ui/shown_text.hpp"
#include "views/builders.hpp"
#include "views/screens.hpp"

#include <algorithm>

namespace veltrano::views {

ui::Node games(const ClientState& s, const Intents& i) {
    std::vector<ui::Node> blocks;
    if (!s.bridge_available) blocks.push_back(offline(s));

    ui::Node installations;
    installations.kind = ui::Kind::dropdown;
    installations.label = "확인된 게임 설치 경로";
    // The key is the path as the backend gave it: it goes back byte for byte.
    for (const GameEntry& entry : s.games) {
        // The key stays raw while the label is flattened to one line and has its controls written
        // out, so never use the label to identify a game.
        installations.options.push_back({entry.path, ui::reveal_controls(ui::one_line(entry.name + "  ·  " + entry.path))});
    }
    // A selection that is not in the list leaves the dropdown without a selected key. With only
    // C:\A listed and C:\B selected, nothing is preselected, yet the second panel still shows
    // C:\B.
    const bool known = std::any_of(s.games.begin(), s.games.end(), [&s](const GameEntry& e) { return e.path == s.selected_game; });
    if (known) installations.selected_key = s.selected_game;
    installations.width = 650;
    installations.border_color = theme::OUTLINE;
    installations.fill = theme::PANEL_ALT;
    installations.disabled = !can_ask(s) || s.games.empty();
    installations.on_select = i.select_game;

    blocks.push_back(panel({txt("01  /  설치 경로 탐색", 18, theme::WHITE, true),
                            txt("게임이 실행 중인 경우에도 원본 파일을 변경하지 않고 경로만 찾습니다.", 12, theme::MUTED),
                            action("설치된 게임 검색", i.discover_games,
                                   {.icon = "REFRESH", .primary = true, .disabled = !can_ask(s)}),
                            std::move(installations),
                            txt(s.games.empty() ? std::string("검색된 게임이 없습니다.")
                                                : "검색된 경로 " + std::to_string(s.games.size()) + "개",
                                12, theme::MUTED)}));

    // This panel follows selected_game alone, not the list: the button opens tab 2 as soon as a
    // path is chosen, even when can_ask() is false.
    blocks.push_back(panel({txt("02  /  선택한 대상", 18, theme::WHITE, true),
                            s.selected_game.empty() ? txt("설치 경로를 선택하세요.", 13, theme::MUTED)
                                                    : txt(ui::one_line(s.selected_game), 13, theme::CYAN),
                            txt("패치하기 전에 네이티브 엔진이 게임과 설치 경로를 한 번 더 검증합니다.", 12, theme::MUTED),
                            action("업데이트로 이동", i.go_to(2),
                                   {.icon = "DOWNLOAD_OUTLINED", .disabled = s.selected_game.empty()})}));
    return ui::column(std::move(blocks), 16);
}

}  // namespace veltrano::views
