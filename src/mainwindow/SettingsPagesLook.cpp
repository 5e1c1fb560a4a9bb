// The settings pages in the main window: built when first needed, then given the look that the
// user level and the HXQ PRO layout have given the window so far (the pages take the start-up's
// own look themselves).
#include "Controls.h"
#include "MainForm.h"
#include "SettingsPages.h"

// Lets a control be asked for by name before its page exists: when no such child is found, the
// pages are built. Once they are built, or while there is no settingsPages object, this does
// nothing, so an unknown name costs one build at most.
void TForm1::buildSettingsPagesFor(const QString &controlName)
{
    if (settingsPages && !settingsPages->isBuilt() && !findChild<QWidget *>(controlName)) settingsPages->build();
}

// Repeats on the settings pages the looks recorded in m_pagesLook. The order counts: a later look
// works on top of what the earlier ones left. A negative variant means that none has been chosen.
void TForm1::fitSettingsPages()
{
    if (m_pagesLook.level) levelLookOfSettingsPages();
    if (m_pagesLook.hxqPro) hxqProLookOfSettingsPages();
    if (m_pagesLook.variant >= 0) variantLookOfSettingsPages(m_pagesLook.variant);
    if (m_pagesLook.unitShown) unitLookOfSettingsPages();
}

void TForm1::levelLookOfSettingsPages()
{
    const UserLevel level = state.nUserLevel;
    // For other levels the pages keep the look they were built with.
    if (!isCustomerExpertOrDeveloper(level)) return;
    SettingsPages &pages = *settingsPages;
    if (level == UserLevel::Customer) {
        for (int r = 0; r <= 8; ++r) {
            // The grid lookups can return null for a cell, so each result is tested before use.
            for (int c = 0; c <= 8; ++c)
                if (QWidget *w = pages.tempSettingEdit(r, c)) w->setEnabled(false);
            for (int c = 0; c <= 6; ++c)
                if (QWidget *w = pages.ventilatorSettingEdit(r, c)) w->setEnabled(false);
        }
    }
    if (level == UserLevel::Developer) {
        for (int r = 0; r <= 9; ++r) {
            if (QWidget *w = pages.tempSettingEdit(r, 4)) w->show();
            if (QWidget *w = pages.ventilatorSettingEdit(r, 5)) w->show();
            // Column 5 moves to x = 404 with its height in the window unchanged, in line with the
            // titles moved below. The positions are absolute, so applying the look again shifts
            // nothing further.
            if (QWidget *w = pages.tempSettingEdit(r, 5)) w->move(404, w->y());
        }
        // Developer columns: water deadband and minimum speed titles; the delta title moves along.
        for (const char *n : {"Shape18", "StaticText76", "StaticText81", "StaticText82", "Shape13", "StaticText63",
                              "StaticText64", "StaticText65"})
            setVisible(QLatin1String(n), true);
        for (auto [name, x] : {std::pair{"Shape17", 402}, std::pair{"StaticText85", 404}, std::pair{"StaticText87", 420},
                               std::pair{"StaticText88", 404}})
            ctl(QLatin1String(name))->move(x, ctl(QLatin1String(name))->y());
    }
    QWidget *g = ctl(QStringLiteral("GroupBox9"));
    // The box is 198 high for a developer, whose frost protection controls are shown, and 102 for
    // the other levels handled here, where they are hidden.
    g->resize(g->width(), level == UserLevel::Developer ? 198 : 102);
    for (const char *n : {"bFrostProtectionEnabled", "fFrostprotectionTemp", "fFrostprotectionDeadband",
                          "panelfrostprotectionenabled", "panelfrosttemp", "panelfrosttempdeadband", "StaticText130",
                          "StaticText131"})
        setVisible(QLatin1String(n), level == UserLevel::Developer);
}

// Shows further columns and titles whatever the user level. It sets no height for GroupBox9, so
// the height from the level look stays when that ran before.
void TForm1::hxqProLookOfSettingsPages()
{
    setVisible(QStringLiteral("Panel14"), false);
    QWidget *e = ctl(QStringLiteral("Edit140"));
    // Spans x from 172 to 673 (172 + 501); the vertical position and height are kept.
    e->setGeometry(172, e->y(), 501, e->height());
    for (int r = 0; r <= 9; ++r) {
        for (int c : {0, 1})
            if (QWidget *w = settingsPages->ventilatorSettingEdit(r, c)) w->show();
        for (int c : {6, 7})
            if (QWidget *w = settingsPages->tempSettingEdit(r, c)) w->show();
    }
    for (const char *n : {"Shape2", "Shape3", "Shape23", "StaticText47", "StaticText52", "StaticText67", "StaticText48",
                          "StaticText53", "StaticText86", "StaticText73", "StaticText83", "StaticText74", "StaticText84",
                          "GroupBox9", "Edit141", "Edit142"})
        setVisible(QLatin1String(n), true);
}
