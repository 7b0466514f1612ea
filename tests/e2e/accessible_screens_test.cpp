// Every screen as assistive technology reads it: containers named by their titles or not at all, the
// shown screen's navigation entry alone selected, the list named by its caption, no focus stop
// without a name.

#include "tests/e2e/client_window.hpp"

#include <QAccessible>

#include <set>

namespace veltrano {
namespace {

using namespace veltrano::testing;

// Reads the window through Qt's accessibility interface, as a screen reader would, and checks five
// screens, each in a narrow and a wide window. read_tree flattens the visible tree into Elements
// holding copies of name, role and state, so the checks work on a snapshot. A screen has to be
// switched to and settled before it is read.
struct Element {
    QString name;
    QAccessible::Role role;
    QAccessible::State state;
};

std::vector<Element> read_tree(QWidget* window) {
    std::vector<Element> out;
    std::vector<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(window)};
    while (!todo.empty()) {
        QAccessibleInterface* face = todo.back();
        todo.pop_back();
        // Skipping an invisible node skips what lies under it too, since its children are never
        // queued. The last child is taken first, so the result is not in child order, and the
        // checks don't rely on order.
        if (!face || face->state().invisible) continue;
        out.push_back({face->text(QAccessible::Name), face->role(), face->state()});
        for (int i = 0; i < face->childCount(); ++i) todo.push_back(face->child(i));
    }
    return out;
}

void settle_screen() {
    // Handling one event can post others, so a single pass might leave a half-updated screen to be
    // read.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

TEST_F(ClientWindow, EachScreenReadsAsItShows) {
    const struct {
        int screen;
        const char* entry;
        const char* headline;
        std::set<QString> groups;  // besides the main menu in the wide layout
    } screens[] = {
        {0, "홈", "통합 제어 센터", {"내 클라이언트 상태", "바로 가기"}},
        {1, "게임 관리", "게임 설치 탐색", {"01  /  설치 경로 탐색", "02  /  선택한 대상"}},
        {2, "패치", "서명된 패치 관리", {"서명된 릴리스", "게임 패치 / 업데이트", "이전 패치로 되돌리기"}},
        {3, "계정 센터", "계정과 기기 인증", {"기기 인증 완료", "계정 센터"}},
        {4, "설정", "클라이언트 환경 설정", {"자동 업데이트", "VELTRANO 클라이언트 업데이트", "연결 정보"}},
    };
    for (const bool narrow : {false, true}) {
        for (const auto& s : screens) {
            const std::string what = std::string(s.entry) + (narrow ? ", narrow" : ", wide");
            open(narrow ? QSize(420, 760) : QSize(1280, 800), true);
            ui_->switch_to(s.screen);
            settle_screen();
            const std::vector<Element> tree = read_tree(window());

            // A set merges groups of the same name, while an unnamed group adds an empty name and
            // fails the comparison. The selected entries go in a vector instead, so that a second
            // one shows even under the same name.
            std::set<QString> groups;
            std::vector<QString> selected;
            for (const Element& e : tree) {
                if (e.role == QAccessible::Grouping) groups.insert(e.name);
                if (e.role == QAccessible::Pane) EXPECT_EQ(e.name, "") << what << ": a plain box is not named";
                if (e.role == QAccessible::PageTab && e.state.selected) selected.push_back(e.name);
                if (e.state.focusable) EXPECT_NE(e.name, "") << what << ": a focus stop of role " << e.role << " has no name";
            }
            std::set<QString> wanted = s.groups;
            if (!narrow) wanted.insert("주 메뉴");
            EXPECT_EQ(groups, wanted) << what;
            EXPECT_EQ(selected, std::vector<QString>{s.entry}) << what << ": the shown screen's entry alone is selected";
            // Ends the test here if there is no page, because the next line uses the pointer.
            ASSERT_TRUE(content(window())) << what;
            EXPECT_EQ(content(window())->accessibleName(), s.headline) << what << ": the page is named for its screen";
            if (s.screen == 1) {
                const bool listed = std::any_of(tree.begin(), tree.end(), [](const Element& e) {
                    return e.role == QAccessible::ComboBox && e.name == "확인된 게임 설치 경로";
                });
                EXPECT_TRUE(listed) << what << ": the list is named by its caption";
            }
            // Called by hand between rounds, as this one test opens the window ten times.
            // GoogleTest calls TearDown once more after the body, so it has to bear a second call
            // in a row.
            TearDown();
        }
    }
}

}  // namespace
}  // namespace veltrano
