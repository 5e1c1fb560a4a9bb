/*
 * Moves the script between its file and the shared state, with the file as the reference: a
 * successful save ends by loading what was written. Picking a script sets the folders and then
 * loads through the same method, which in turn opens the picker when its file is missing. Loading
 * fills Steps from the front and keeps nStepCount and StepList in step with it. Conversion errors
 * end a load or a save with a message and do not leave these methods.
 */
#include "ScriptStore.h"
#include "ConvertError.h"
#include "DateTimeFormat.h"
#include "DialogService.h"
#include "IniFile.h"
#include "Numbers.h"
#include "ScriptFile.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

void ScriptStore::ReadSettingsFileClick()
{
    // The picker loads the chosen file by calling this method again, and that call finds its file,
    // so it does not ask a second time. After a cancel the code goes on with the missing path and
    // reports it when opening fails.
    if (!QFileInfo(m_state.scriptPath()).isFile() && BitBtn3Click())
        return;   // the picked script is loaded
    const QString path = m_state.scriptPath();
    m_view.setScriptPath(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DialogService::instance().showMessage(nullptr, QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        return;
    }
    // The sum is taken before the sections are read, because readStep() can write a missing
    // StepComment into the file.
    m_state.nCheckSumMustBe = ScriptFile::checksum(file.readAll());
    file.close();

    IniFile ini(path);
    const QStringList sections = ini.sections();
    QStringList items;
    m_state.nStepCount = 0;
    try {
        for (int j = 0; j < sections.size(); ++j) {
            if (sections[j] == ScriptFile::InfoSection) {
                m_state.Info = ScriptFile::readInfo(ini, j);
                m_view.showScriptInfo(m_state.Info, m_state.nCheckSumMustBe);
                // A mismatch only warns; the steps are loaded all the same.
                if (m_state.Info.ScriptCheckSum != m_state.nCheckSumMustBe)
                    DialogService::instance().messageBox(nullptr, QStringLiteral("Checksum error"), QStringLiteral("Checksum error"),
                                                         Dlg::OkOnly, Dlg::Warning);
                continue;   // the count goes on: a block that is not first keeps the steps before it
            }
            // Tested before the record is touched: at the limit nStepCount would index one past
            // the last slot.
            if (m_state.nStepCount >= SequencerState::MaxSteps) {
                DialogService::instance().messageBox(
                    nullptr,
                    QStringLiteral("The script has more than %1 steps; only the first %1 are loaded.").arg(SequencerState::MaxSteps),
                    QStringLiteral("Attention!"), Dlg::OkOnly, Dlg::Warning);
                break;
            }
            // A step that fails to convert is not kept.
            StepData &rec = m_state.Steps[size_t(m_state.nStepCount)];
            // readStep() finishes before anything is stored, so when it throws, the slot and the
            // count are unchanged. The load ends there and the steps before it stay.
            rec.takeScript(ScriptFile::readStep(ini, j, j + 1));
            items << rec.sStepTestName;
            ++m_state.nStepCount;
        }
    } catch (const ConvertError &e) {
        DialogService::instance().showMessage(nullptr, e.message());
    }
    // Reached after a conversion error too, so the list has exactly nStepCount names.
    m_state.StepList = items;
    m_view.setStepItems(items);
}

void ScriptStore::Button2Click(bool withoutSelection)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Must come before infoFields() is read, since the saved change date is taken from this field.
    m_view.setChangeDate(DateTimeFormat::dateToStr(now.date()) + u' ' + DateTimeFormat::timeToStr(now.time()));
    const int selected = m_view.selectedStep();
    if (!withoutSelection && selected < 0)
        return;
    const SequencerView::InfoFields fields = m_view.infoFields();
    const bool editMode = m_view.checksumEditMode();
    ScriptInfo info = m_state.Info;
    try {
        if (!withoutSelection && selected < m_state.StepList.size()) {
            // Works on a copy, so a number that does not convert leaves the stored record
            // untouched.
            StepData step = m_state.Steps[size_t(selected)];
            m_view.editorToStep(step);
            m_state.Steps[size_t(selected)] = step;
        }
        // Outside edit mode the number in the checksum field is stored as it is, and a wrong one
        // brings the warning at the reload below. In edit mode this value is replaced by the
        // computed sum.
        info.ScriptCheckSum = Numbers::strToInt(editMode ? fields.checksumMustBe : fields.checksum);
    } catch (const ConvertError &e) {
        DialogService::instance().showMessage(nullptr, e.message());
        return;
    }
    info.ScriptName = fields.scriptName;
    info.ScriptVersion = fields.scriptVersion;
    info.ScriptLastChangeDate = fields.changeDate;
    const int count = int(m_state.StepList.size());
    QByteArray bytes = ScriptFile::content(info, m_state.Steps.data(), count);
    // The first text serves only to compute the sum; the second carries it.
    if (editMode) {
        // The first 17 lines do not count, so the stored sum does not change the sum.
        m_state.nCheckSumMustBe = ScriptFile::checksum(bytes);
        info.ScriptCheckSum = m_state.nCheckSumMustBe;
        bytes = ScriptFile::content(info, m_state.Steps.data(), count);
    }
    m_state.Info = info;

    const QString path = m_state.scriptPath();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the script only in commit(), so a failed
    // or short write leaves the old script in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        DialogService::instance().messageBox(nullptr, QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()),
                                             QStringLiteral("Error"), Dlg::OkOnly, Dlg::Error);
        return;
    }
    ReadSettingsFileClick();
    // The reload has refilled the list, so the row is selected again, unless fewer steps came back
    // than it needs.
    if (selected >= 0 && selected < m_state.StepList.size())
        m_view.selectStep(selected);
}

bool ScriptStore::BitBtn3Click()
{
    const QString picked = DialogService::instance().openFile(nullptr, QStringLiteral("Open"), m_state.sScriptDir, QStringLiteral("*.ini"));
    // Returns before any folder changes, so a cancelled dialog keeps the current script.
    if (picked.isEmpty() || !QFileInfo(picked).isFile())
        return false;
    const QFileInfo fi(picked);
    // The slash is needed because paths are made by plain joining: D:/tests/a.ini gives D:/tests/
    // and D:/tests/IMG/.
    const QString dir = fi.absolutePath() + u'/';
    m_state.sScriptFile = fi.fileName();
    m_state.sScriptDir = dir;
    m_state.sImageDir = dir + QStringLiteral("IMG/");
    m_state.sLogDir = dir + QStringLiteral("LOG/");
    // Comes after the assignments because the load takes its path from them.
    ReadSettingsFileClick();
    return true;
}
