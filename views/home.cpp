/*
 * Builds the home screen: a gradient banner with the mark and an account button, a panel of three
 * status tiles, and a panel of shortcuts. It only reads state; its buttons either switch tabs
 * through go_to or open the portal. The numbers given to go_to are positions in PAGES, so
 * reordering the screens means changing them here too.
 */
#include "views/builders.hpp"
#include "views/screens.hpp"

namespace veltrano::views {

ui::Node home(const ClientState& s, const Intents& i) {
    const bool signed_in = linked(s);

    // Both labels lead to tab 3, the account screen; signing in changes the words and not the
    // target.
    ui::Node words = ui::column({txt("VELTRANO", s.mobile ? 24 : 35, theme::WHITE, true),
                                 txt("SECURE GAMING CLIENT", 12, theme::CYAN, true),
                                 txt("로그인 · 게임 탐색 · 패치 · 업데이트", 13, theme::MUTED), ui::spacer(5),
                                 action(signed_in ? "내 계정 상태" : "계정 연결", i.go_to(3),
                                        {.icon = "ACCOUNT_CIRCLE_OUTLINED", .primary = true})},
                                6);
    words.expand = true;
    const double mark = s.mobile ? 82 : 123;
    ui::Node banner_row = ui::row({ui::image("veltrano-mark.svg", mark, mark), std::move(words)}, 12);
    banner_row.vertical_alignment = ui::Align::center;
    ui::Node banner = ui::container(std::move(banner_row));
    banner.gradient = ui::Gradient{0, 0.5, 1, 0.5, {"#193E83", "#0C2449", "#0B192C"}};
    banner.radius = 21;
    banner.padding = all_sides(s.mobile ? 18 : 30);

    // The banner stays on top here, so the offline panel comes second rather than first.
    std::vector<ui::Node> blocks{std::move(banner)};
    if (!s.bridge_available) blocks.push_back(offline(s));

    // Missing values get a placeholder, but the game count has none: it reads 0 before a search as
    // well as after one that found nothing.
    blocks.push_back(panel({txt("내 클라이언트 상태", 18, theme::WHITE, true),
                            ui::responsive_row({key_value("로그인 계정", s.status.identity.value_or("연결 대기")),
                                                key_value("설치된 패치", installed_here(s).value_or("확인 전")),
                                                key_value("게임 검색 결과", std::to_string(s.games.size()) + "개")},
                                               10, 10)}));

    ui::Node shortcuts = ui::row({action("게임 탐색", i.go_to(1), {.icon = "SPORTS_ESPORTS", .primary = true}),
                                  action("패치 관리", i.go_to(2), {.icon = "DOWNLOAD_OUTLINED"}),
                                  action("웹 대시보드", i.open_portal, {.icon = "OPEN_IN_NEW"})},
                                 10);
    // Lets the three buttons break onto further lines in a narrow window, with the same gap of 10
    // between lines as between buttons.
    shortcuts.wrap = true;
    shortcuts.run_spacing = 10;
    blocks.push_back(panel({txt("바로 가기", 18, theme::WHITE, true), std::move(shortcuts)}));
    return ui::column(std::move(blocks), 16);
}

}  // namespace veltrano::views
