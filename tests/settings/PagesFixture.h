/*
 * Builds a settings model and the pages that view it on a bare window, so that tests can act as a
 * person on the controls or as the program on the model. build runs once from SetUp and may be
 * called again for another user level or for pages without controls; it replaces the window, model
 * and pages, so pointers to earlier widgets are dead afterwards. The typing helpers work through
 * real focus and key events and therefore need the active window that build waits for.
 */
#pragma once
// The settings model and its pages on a plain window of their own, with a settings folder and
// scripted dialogs.
#include "Controls.h"
#include "MainState.h"
#include "SettingWidgets.h"
#include "SettingsPages.h"
#include "TestSupport.h"
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace PagesTest {
using EEPromMap::Setting;

// The name must be one that byControl finds, since its result is dereferenced at once.
inline const Setting &setting(const char *control) { return *EEPromMap::byControl(QLatin1String(control)); }

class PagesFixture : public ::testing::Test {
protected:
    void SetUp() override { build(UserLevel::Expert); }
    // Read only inside build, and SetUp has already built once with true, so a test sets it to
    // false and then calls build again.
    bool builtAtOnce = true;   // the pages' controls made with the pages

    void build(UserLevel level)
    {
        TestSupport::dialogs().clear();
        // The pages were given a reference to the model, so they go first, then the model, and the
        // old window last when it is replaced below.
        pages.reset();
        model.reset();
        window = std::make_unique<QWidget>();
        window->resize(1000, 1500);
        state.nUserLevel = level;
        state.setBaseDir(folder.path());
        QDir().mkpath(state.sSettingsDir);
        SettingsPages::Parents p;
        auto panel = [this](int y, int h) {
            auto *w = new QWidget(window.get());
            w->setGeometry(0, y, 951, h);
            return w;
        };
        p.temperature = panel(0, 500);
        p.activator = panel(500, 500);
        p.common = panel(1000, 360);
        p.network = panel(1360, 120);
        auto *group = new QGroupBox(window.get());
        group->setObjectName("GroupBox10");
        group->setGeometry(960, 0, 40, 100);
        p.tables = group;
        list = new TFileListBox("TableFileListBox", "*.hxqp", group);
        list->setDirectory(state.sSettingsDir);
        p.tableList = list;
        elsewhere = new QLineEdit(window.get());
        elsewhere->setObjectName("elsewhere");
        model = std::make_unique<SettingsModel>(SettingsModel::Host{state, TestSupport::dialogs(),
                                                                    [this](const StandardSpeeds &s) {
                                                                        speeds = s;
                                                                        ++speedHandOvers;
                                                                    },
                                                                    window.get()});
        pages = std::make_unique<SettingsPages>(p, *model, SettingsPages::Host{state, TestSupport::dialogs(), window.get()});
        if (builtAtOnce) pages->build();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TSettingEdit *edit(const char *name) { return window->findChild<TSettingEdit *>(name); }
    template <class T = QWidget> T *named(const char *name) { return window->findChild<T *>(name); }
    QString text(const char *name) { return Ctl::text(named(name)); }
    quint32 colour(const char *name) { return Ctl::color(named(name)); }

    // A person clicks into the field, types and (optionally) moves on.
    void type(TSettingEdit *e, const QString &keys, bool leave = false)
    {
        // The caret goes to the end so that the keys append to the text; moving the focus to the
        // other field is what triggers the check on leaving.
        e->setFocus(Qt::MouseFocusReason);
        e->setCursorPosition(e->text().size());
        QTest::keyClicks(e, keys);
        if (leave) elsewhere->setFocus(Qt::TabFocusReason);
    }
    void typeFresh(TSettingEdit *e, const QString &keys, bool leave = false)
    {
        e->setText(QString());
        type(e, keys, leave);
    }

    // The folder and the name are joined as they are, so sSettingsDir has to end with a separator.
    QString tablePath(const QString &name) const { return state.sSettingsDir + name; }
    void writeTable(const QString &name, const QByteArray &bytes) { TestSupport::writeFile(tablePath(name), bytes); }

    TestSupport::StartFolder folder;
    MainState state;
    // Declared before the model and the pages, so it is destroyed after both.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<SettingsModel> model;   // every field's value
    std::unique_ptr<SettingsPages> pages;   // the pages that show it
    TFileListBox *list = nullptr;
    QLineEdit *elsewhere = nullptr;
    StandardSpeeds speeds;
    // Counts calls of the speeds callback; build does not set it back to zero.
    int speedHandOvers = 0;
};
}
