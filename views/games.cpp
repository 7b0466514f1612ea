#include "controller/veltrano_ui.hpp"
#include "views/builders.hpp"

#include <algorithm>

namespace veltrano {

using namespace views;

ui::Node VeltranoUI::_games() const {
    std::vector<ui::Node> blocks;
    if (!available()) blocks.push_back(_offline());

    ui::Node installations;
    installations.kind = ui::Kind::dropdown;
    installations.label = "확인된 게임 설치 경로";
    for (const GameEntry& entry : games) installations.options.push_back({entry.path, entry.name + "  ·  " + entry.path});
    const bool known = std::any_of(games.begin(), games.end(), [this](const GameEntry& e) { return e.path == selected_game; });
    if (known) installations.selected_key = selected_game;
    installations.width = 650;
    installations.border_color = theme::OUTLINE;
    installations.fill = theme::PANEL_ALT;
    installations.disabled = busy || !available() || games.empty();
    auto* self = const_cast<VeltranoUI*>(this);
    installations.on_select = [self](std::string key) { self->select_game(std::move(key)); };

    blocks.push_back(panel({txt("01  /  설치 경로 탐색", 18, theme::WHITE, true),
                            txt("게임이 실행 중인 경우에도 원본 파일을 변경하지 않고 경로만 찾습니다.", 12, theme::MUTED),
                            action("설치된 게임 검색", on_press(&VeltranoUI::discover_games), "REFRESH", true, busy || !available()),
                            std::move(installations),
                            txt(games.empty() ? std::string("검색된 게임이 없습니다.") : "검색된 경로 " + std::to_string(games.size()) + "개",
                                12, theme::MUTED)}));

    blocks.push_back(panel({txt("02  /  선택한 대상", 18, theme::WHITE, true),
                            selected_game.empty() ? txt("설치 경로를 선택하세요.", 13, theme::MUTED) : txt(selected_game, 13, theme::CYAN),
                            txt("패치하기 전에 네이티브 엔진이 게임과 설치 경로를 한 번 더 검증합니다.", 12, theme::MUTED),
                            action("업데이트로 이동", on_switch(2), "DOWNLOAD_OUTLINED", false, selected_game.empty())}));
    return ui::column(std::move(blocks), 16);
}

}  // namespace veltrano
