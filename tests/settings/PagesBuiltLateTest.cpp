// Pages built when first needed: before that the fields live in their record, and building shows
// exactly what pages built at once hold after the same calls.
#include "Cp1252.h"
#include "DefaultTable.h"
#include "PagesFixture.h"
#include <QCheckBox>

using namespace PagesTest;
using EEPromMap::all;

namespace {
// The fields as the settings logic reads them.
QStringList fields(const SettingsPages &p)
{
    QStringList out;
    for (const Setting &s : all())
        out << QStringLiteral("%1 '%2' %3 %4/%5 %6 %7")
                   .arg(s.control, p.text(s))
                   .arg(p.ticked(s))
                   .arg(p.itemIndex(s))
                   .arg(p.itemCount(s))
                   .arg(p.colour(s), 6, 16)
                   .arg(p.labelColour(s), 6, 16);
    return out;
}

// What the pages' controls show beyond the values: shown or not, captions, items, hints, limits.
QStringList controls(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        QString line = QStringLiteral("%1 %2 %3").arg(w->objectName()).arg(w->isVisible()).arg(Ctl::color(w), 6, 16);
        if (auto *e = qobject_cast<TSettingEdit *>(w)) line += QStringLiteral(" %1 %2 %3").arg(e->text(), e->hint()).arg(e->typingLimit());
        if (auto *b = qobject_cast<QCheckBox *>(w)) line += QStringLiteral(" %1 %2").arg(b->text()).arg(b->isChecked());
        if (auto *g = qobject_cast<TRadioGroup *>(w)) line += QStringLiteral(" %1 %2").arg(g->items().join(u',')).arg(g->itemIndex());
        if (!w->objectName().isEmpty()) out << line;
    }
    out.sort();
    return out;
}
}

class PagesBuiltLate : public PagesFixture {
protected:
    // Start-up, a table, boxes, groups, the pipe system, checks and colours: each through the
    // fields as the settings logic and the main window reach them.
    void useTheFields()
    {
        pages->buildSettingFieldTables();
        writeTable(DefaultTable::FileName, Cp1252::encode(DefaultTable::lines().join("\r\n") + "\r\n"));
        pages->ReadSettingsFromFile(tablePath(DefaultTable::FileName));
        pages->setTicked(setting("bHeatingEnabled"), false);
        pages->setTicked(setting("bCoolingEnabled"), false);   // refused: one of them stays on
        pages->setTicked(setting("bSendChangeToNetwork"), true);
        pages->setItemIndex(setting("nStartupmode"), 3);
        pages->setItemIndex(setting("nAnalogInputMode"), 99);
        pages->setItems(setting("nAnalogInputMode"), SettingsPages::analogInputItems() << "Temperature Setpoint");
        pages->setItemIndex(setting("nAnalogInputMode"), 6);
        pages->setText(setting("nPipeSystem"), "3");
        pages->setText(EEPromMap::temperature(2, 0), "99.9");
        pages->check(EEPromMap::temperature(2, 0), true);
        pages->setText(setting("fFrostprotectionTemp"), "abc");
        pages->check(setting("fFrostprotectionTemp"), true);
        pages->ColorSettingFields(0x00FF00);
        pages->setColour(EEPromMap::ventilator(4, 1), 0x00FFFF);
        pages->setLabelColour(setting("bButtonEnabled"), 0x0000FF);
    }
};

TEST_F(PagesBuiltLate, ShowWhatPagesBuiltAtOnceHold)
{
    useTheFields();
    const QStringList atOnce = fields(*pages), atOnceControls = controls(window.get());
    const int atOnceDialogs = int(TestSupport::dialogs().requests.size());
    ASSERT_EQ(atOnceDialogs, 1);   // the heating-or-refresh warning

    builtAtOnce = false;
    build(UserLevel::Expert);
    useTheFields();
    EXPECT_FALSE(pages->isBuilt());
    EXPECT_EQ(window->findChild<TSettingEdit *>("Edit8"), nullptr);
    EXPECT_EQ(fields(*pages), atOnce);
    EXPECT_EQ(int(TestSupport::dialogs().requests.size()), atOnceDialogs);

    // Built while its parents are shown, as a page is when its tab is chosen.
    pages->build();
    EXPECT_EQ(fields(*pages), atOnce);
    EXPECT_EQ(controls(window.get()), atOnceControls);
    // From here on the controls run the fields.
    QTest::mouseClick(pages->bHeatingEnabled, Qt::LeftButton);
    EXPECT_EQ(pages->bHeatingEnabled->text(), "YES");
}

TEST_F(PagesBuiltLate, BuildWhenAControlIsAskedFor)
{
    builtAtOnce = false;
    build(UserLevel::Expert);
    EXPECT_FALSE(pages->isBuilt());
    int built = 0;
    QObject::connect(pages.get(), &SettingsPages::built, [&built] { ++built; });
    ASSERT_NE(pages->tempSettingEdit(1, 0), nullptr);
    EXPECT_TRUE(pages->isBuilt());
    EXPECT_EQ(pages->control(setting("nMyNetworkID")), pages->nMyNetworkID);
    pages->build();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(window->findChildren<TSettingEdit *>("Edit8").size(), 1);
}
