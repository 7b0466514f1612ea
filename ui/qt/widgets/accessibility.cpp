#include "ui/qt/widgets/accessibility.hpp"

#include "ui/qt/widgets/dropdown.hpp"
#include "ui/qt/widgets/pressable.hpp"
#include "ui/qt/widgets/pictures.hpp"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace veltrano::ui::qt {

namespace {

// Qt's own interface for buttons presses later (animateClick), has no press action for a checkable
// button and strips '&' from names; this one reads the control as it is and presses it at once.
class PressableInterface final : public QAccessibleWidget {
public:
    explicit PressableInterface(Pressable* control) : QAccessibleWidget(control), control_(control) {}

    // A box that takes no press is a group named by its title, or an unnamed pane that readers pass
    // over: never the run of every text inside it.
    QAccessible::Role role() const override {
        if (control_->pressable()) return control_->pressable_role();
        return widget()->accessibleName().isEmpty() ? QAccessible::Pane : QAccessible::Grouping;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString set = widget()->accessibleName();
            return set.isEmpty() ? control_->pressable_name() : set;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (!control_->available()) s.disabled = true;
        if (control_->isCheckable()) {
            s.checkable = true;
            s.checked = control_->isChecked();
        }
        if (control_->selected()) {
            s.selectable = true;
            s.selected = true;
        }
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (control_->pressable()) {
            names.prepend(pressAction());
            if (control_->isCheckable()) names.append(toggleAction());
        }
        return names;
    }

    void doAction(const QString& name) override {
        if ((name == pressAction() || name == toggleAction()) && control_->pressable()) {
            if (widget()->isEnabled() && control_->available()) control_->press();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    Pressable* control_;
};

// The spinner tells assistive technology that something is in progress.
class SpinnerInterface final : public QAccessibleWidget {
public:
    explicit SpinnerInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ProgressBar, QStringLiteral("진행 중")) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.busy = true;
        return s;
    }
};

#if defined(Q_OS_UNIX)
// Qt names a combo box on Unix by its current text, so a reader never says what the list is for.
// This one is named by its caption (its accessible name) and reads its choice as its value, as Qt's
// own does on Windows; the open list stays its child.
class ComboInterface final : public QAccessibleWidget {
public:
    explicit ComboInterface(FieldCombo* combo) : QAccessibleWidget(combo, QAccessible::ComboBox), combo_(combo) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return combo_->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo_->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo_->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == combo_->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override {
        if (!combo_->isEnabled() || (name != showMenuAction() && name != pressAction())) return;
        if (combo_->view()->isVisible()) {
            combo_->hidePopup();
        } else {
            combo_->showPopup();
        }
    }

private:
    FieldCombo* combo_;
};
#endif

QAccessibleInterface* pressable_factory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    if (auto* spinner = qobject_cast<Spinner*>(object)) return new SpinnerInterface(spinner);
#if defined(Q_OS_UNIX)
    if (auto* combo = qobject_cast<FieldCombo*>(object)) return new ComboInterface(combo);
#endif
    if (auto* control = qobject_cast<Pressable*>(object)) return new PressableInterface(control);
    return nullptr;
}

void collect_texts(const QWidget* widget, QStringList& out) {
    if (widget->isHidden()) return;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->text().isEmpty()) out.append(label->text());
        return;
    }
    if (const auto* scroll = qobject_cast<const QScrollArea*>(widget)) {
        if (scroll->widget()) collect_texts(scroll->widget(), out);
        return;
    }
    const QLayout* layout = widget->layout();
    if (!layout) return;
    for (int i = 0; i < layout->count(); ++i) {
        if (const QWidget* child = layout->itemAt(i)->widget()) collect_texts(child, out);
    }
}

}  // namespace

void install_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(pressable_factory);
        return true;
    }();
    (void)installed;
}

QString texts_inside(const QWidget* widget) {
    QStringList texts;
    collect_texts(widget, texts);
    return texts.join(QLatin1Char(' '));
}

void announce(QWidget* banner) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(banner, texts_inside(banner));
#else
    // Older Qt has no announcements; an alert on the banner is the nearest.
    QAccessibleEvent event(banner, QAccessible::Alert);
#endif
    QAccessible::updateAccessibility(&event);
}

}  // namespace veltrano::ui::qt
