#pragma once
// The sizing calculator's window: shows the Calculator's state and forwards the user's actions.
#include "Calculator.h"
#include <QWidget>
#include <array>
#include <memory>

class ChartView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

class TCalculationform : public QWidget {
    Q_OBJECT
public:
    explicit TCalculationform(QWidget *parent = nullptr);
    ~TCalculationform() override;

    Calculator calc;
    // Written by the settings-table reader: [key][0] profile 5, [key][1] profile 6.
    QString (&StandardSpeedText)[6][2] = calc.StandardSpeedText;
    // The main window's ventilator-profile texts (row 5 or 6, column 0 to 4).
    void setActivatorSettingText(std::function<QString(int row, int column)> provider);

    // --- controls
    QFrame *Panel2 = nullptr, *PanelSelection = nullptr, *PanelOutputs = nullptr, *dspManualInputPanel = nullptr;
    QComboBox *dspHeaterType = nullptr, *dspTypeSelection = nullptr, *dspHeight = nullptr, *dspLength = nullptr;
    QComboBox *dspActivatorUnits = nullptr;
    QLineEdit *dspTypeBatt = nullptr, *dspNtalUnitsSelection = nullptr;
    QLineEdit *dspStaticPower = nullptr, *dspHeatingPowerComfort = nullptr, *dspHeatingPowerBoost = nullptr;
    std::array<QLineEdit *, 7> temperature{};   // by tag 1 to 6
    std::array<QLineEdit *, 5> dspSpeed{}, dspTrMin{}, dspAirFlow{}, dspSL{};
    std::array<QLineEdit *, 3> dspCoolingPower{};
    QPushButton *Button2 = nullptr, *BitBtn3 = nullptr, *BitBtn5 = nullptr, *BitBtn9 = nullptr, *BitBtn10 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn4 = nullptr, *BitBtn6 = nullptr, *BitBtn7 = nullptr, *BitBtn8 = nullptr,
                *BitBtn11 = nullptr;
    QButtonGroup *SpeedValuesSelection = nullptr;
    QSpinBox *dspDistance = nullptr;
    QTabWidget *Calculationstab = nullptr, *PageControl2 = nullptr;
    std::array<ChartView *, Calculator::ChartCount> charts{};   // Grafiek2, Grafiek, Grafiek3, Grafiek4
    std::array<QCheckBox *, Calculator::ChartCount> showValues{};
    QTimer *StartupTimer = nullptr;
    int OldX = -1, OldY = -1;

    // --- handlers
    void FormCreate();
    void StartupTimerTimer();
    void Grafiek2MouseMove(Calculator::Chart chart, int x, int y);
    // Prints a chart on the current printer (a PDF file in the current folder when there is no printer).
    void printChart(Calculator::Chart chart);
    void BitBtn5Click();
    QPrinter &printer();
    // Shows the calculator's state in the controls.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    void buildSelection();
    void buildOutputs(QWidget *page);
    void buildCharts(QWidget *page);
    void wire();
    void centrePanels();
    // Runs a handler; a failed conversion shows its message.
    void run(const std::function<void()> &handler);
    void userComboChange(QComboBox *box, ComboField &field, void (Calculator::*handler)());

    std::unique_ptr<QPrinter> m_printer;
    bool m_autoPdf = false;
    bool m_busy = false;
    int m_crossChart = -1;
    bool m_hintsStyled = false;
};
