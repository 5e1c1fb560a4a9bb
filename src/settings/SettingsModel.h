#pragma once
// The values of every setting field, from the start to the end of the program, whether or not
// the settings pages exist: text, tick, chosen item and items, colour, row-label colour, hint and
// typing limit. It runs every rule that changes them (box and group clicks, the pipe system, the
// typing checks with their caret, clearing, colouring, the table read) and tells what changed.
// The settings logic reaches it as SettingFields; the settings pages show it and hand it what
// the user does.
#include "FieldChecks.h"
#include "SettingFields.h"
#include <QObject>
#include <QStringList>
#include <array>
#include <optional>

class DialogService;
class MainState;
class QWidget;

class SettingsModel : public QObject, public SettingFields {
    Q_OBJECT
public:
    struct Host {
        const MainState &state;            // the user level, which sets the limits
        DialogService &dialogs;
        StandardSpeedSink standardSpeeds;  // the calculator's standard speeds, at each table read
        QWidget *dialogParent = nullptr;
    };

    // What changed of a field.
    enum Aspect : int {
        Text = 1 << 0,
        Tick = 1 << 1,
        Item = 1 << 2,
        Items = 1 << 3,
        Colour = 1 << 4,
        LabelColour = 1 << 5,
        Hint = 1 << 6,
        TypingLimit = 1 << 7,
        All = (1 << 8) - 1,
    };

    struct Field {
        QString text;
        int caret = 0;                   // where the caret stands when the text is shown
        bool ticked = false;
        int item = -1;                   // -1: none chosen
        QStringList items;
        std::optional<quint32> colour;   // none: never coloured, the page's colour shows through
        quint32 labelColour = 0;         // row label of a common setting
        QString hint;
        int typingLimit = 32767;
    };

    explicit SettingsModel(Host host, QObject *parent = nullptr);

    const Field &field(const EEPromMap::Setting &s) const { return m_fields[size_t(s.index)]; }

    // --- start-up: one check per profile field (its limit and hint), then the fields cleared
    void buildSettingFieldTables();
    // New items of a radio group; none chosen.
    void setItems(const EEPromMap::Setting &s, const QStringList &items);
    static QStringList startupModeItems();
    static QStringList analogInputItems();   // without the variants' "Temperature Setpoint"

    // --- what the user does on the pages
    // Text typed into an edit, as it now stands, with the caret after it.
    void edited(const EEPromMap::Setting &s, const QString &text, int caret);
    // The caret moved in an edit (the start of a selection when there is one).
    void caretMoved(const EEPromMap::Setting &s, int caret) { mutableField(s).caret = caret; }
    // The check of a key release (leaving false) or of leaving the field, at this caret.
    void check(const EEPromMap::Setting &s, int caret, bool leaving);
    // A click on an item of a radio group: chosen, and the group's click handling (also for the
    // item already chosen).
    void itemClicked(const EEPromMap::Setting &s, int index);
    // A key released on a YES/NO box: its click handling again.
    void boxKeyReleased(const EEPromMap::Setting &s);
    // A key released in the network group field: any key but 'A' to 'Y' and the main
    // keyboard's digits empties it.
    void groupKeyReleased(int key, bool keypad);

    // The power supply chosen on the activator page; a choice checks the profile's ventilator
    // fields again against its limits.
    FieldChecks::PowerSupply powerSupply() const { return m_powerSupply; }
    void choosePowerSupply(FieldChecks::PowerSupply supply);

    // Reads a table into the fields; reports a missing file and a value that is not a number.
    void ReadSettingsFromFile(const QString &path);

    // --- SettingFields
    QString text(const EEPromMap::Setting &s) const override;
    void setText(const EEPromMap::Setting &s, const QString &text) override;
    bool ticked(const EEPromMap::Setting &s) const override { return field(s).ticked; }
    void setTicked(const EEPromMap::Setting &s, bool on) override;
    int itemIndex(const EEPromMap::Setting &s) const override { return field(s).item; }
    void setItemIndex(const EEPromMap::Setting &s, int index) override;
    quint32 colour(const EEPromMap::Setting &s) const override;
    void setColour(const EEPromMap::Setting &s, quint32 colour) override;
    quint32 labelColour(const EEPromMap::Setting &s) const override { return field(s).labelColour; }
    void setLabelColour(const EEPromMap::Setting &s, quint32 colour) override;
    quint32 windowColour() const override;
    void check(const EEPromMap::Setting &s, bool leaving) override { check(s, field(s).caret, leaving); }
    void ClearSettingFields() override;
    void ColorSettingFields(double colour) override;

signals:
    // aspects: the Aspect bits of what changed.
    void changed(const EEPromMap::Setting &s, int aspects);
    void powerSupplyChanged(FieldChecks::PowerSupply supply);

private:
    Field &mutableField(const EEPromMap::Setting &s) { return m_fields[size_t(s.index)]; }
    // One aspect of a field, told when it changes.
    template <class T, class V>
    void assign(const EEPromMap::Setting &s, T Field::*member, const V &value, Aspect aspect);
    // The text and where the caret goes; the pipe system's rule runs on every change of its text.
    void putText(const EEPromMap::Setting &s, const QString &text, int caret);
    void setHint(const EEPromMap::Setting &s, const QString &hint);
    void setTypingLimit(const EEPromMap::Setting &s, int chars);
    void boxClicked(const EEPromMap::Setting &s);
    void groupClicked(const EEPromMap::Setting &s);
    void colourLabel(const char *labelName, quint32 colour);
    void pipeSystemChanged();

    Host m_host;
    std::array<Field, EEPromMap::SettingCount> m_fields;
    FieldChecks::PowerSupply m_powerSupply = FieldChecks::PowerSupply::Watt24;
};
