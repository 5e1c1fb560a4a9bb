// Day log and product report, byte for byte, and the report look-up.
#include "DateTimeFormat.h"
#include "TestLogger.h"
#include "TestSupport.h"
#include <QDir>
#include <gtest/gtest.h>

using TestSupport::readFile;

namespace {
// Two records that cover both outcomes: the first passed and the second failed. The current step
// is the failed one, which the report of a failed product describes.
SequencerState twoSteps(const QString &logDir)
{
    SequencerState st;
    st.sLogDir = logDir;
    // The second list text differs from its record. It appears nowhere in the expected output,
    // which shows that the log takes its names from the records.
    st.StepList = {"Connect HXQ PRO", "renamed in the list"};
    StepData &a = st.Steps[0];
    a.sStepTestName = "Connect HXQ PRO";
    a.fTimeOut = 30;
    a.dLowerLimit = 0.8;
    a.bStepResult = 1;
    a.sStepValue = "CONNECTED";
    StepData &b = st.Steps[1];
    b.sStepTestName = "Test PCBType";
    b.fTimeOut = 5;
    b.dLowerLimit = 3;
    b.sStringTest = "0.8";
    b.bStepResult = 0;
    b.sStepValue = "-999.00";
    b.sStepComment = "board";
    st.nCurrentStep = 1;
    // The four parts joined give the report's name: 13, 27, 456 and 12345 make 132745612345.txt.
    st.sBarcodePart1 = "13";
    st.sBarcodePart2 = "27";
    st.sBarcodePart3 = "456";
    st.sBarcodePart4 = "12345";
    return st;
}

// Hour, minute and second have one digit each, so missing leading zeros would show.
const QDateTime When(QDate(2013, 5, 17), QTime(9, 5, 3));
}

TEST(TestLogger, DayLogAndReportLinesByteForByte)
{
    TestSupport::StartFolder folder;
    QDir().mkpath("LOG");
    SequencerState st = twoSteps(folder.path() + "/LOG/");
    // A different pattern and separator are set first, to show that the log's own format does not
    // depend on them.
    DateTimeFormat::setShortDatePattern("dd-mm-yyyy");
    DateTimeFormat::setTimeSeparator('.');

    // bFinalPass is still false, so this call writes the FAIL block. The second call appends PASS
    // to the same files. An empty return text means no error.
    ASSERT_EQ(TestLogger::LogTestResultsClick(st, When, folder.path()), "");
    st.bFinalPass = true;
    ASSERT_EQ(TestLogger::LogTestResultsClick(st, When, folder.path()), "");

    const QByteArray header = "Date\tTime"
                              "\tTestnr 000.00\tConnect HXQ PRO\tfTimeOut_Connect HXQ PRO\tdUpperLimit_Connect HXQ PRO"
                              "\tdLowerLimit_Connect HXQ PRO\tsStringTest_Connect HXQ PRO\tbStepResult_Connect HXQ PRO"
                              "\tsStepValue_Connect HXQ PRO"
                              "\tTestnr 001.00\tTest PCBType\tfTimeOut_Test PCBType\tdUpperLimit_Test PCBType"
                              "\tdLowerLimit_Test PCBType\tsStringTest_Test PCBType\tbStepResult_Test PCBType"
                              "\tsStepValue_Test PCBType\t\r";
    // Numbers have three digits before the point and two after: 0.8 becomes 000.80. A line ends in
    // a tab and a carriage return without a line feed, and the header comes once for both lines.
    const QByteArray line = "2013/05/17\t09:05:03"
                            "\t000.00\tConnect HXQ PRO\t030.00\t000.00\t000.80\t\t1\tCONNECTED"
                            "\t001.00\tTest PCBType\t005.00\t000.00\t003.00\t0.8\t0\t-999.00\t\r";
    EXPECT_EQ(readFile("LOG/2013_05_17_RIDEDI_TEST_Logdata.xls"), header + line + line);
    EXPECT_EQ(readFile("LOG/132745612345.txt"), "Date : 2013/05/17\r\nTime : 09:05:03\r\nEndresult : FAIL\r\n"
                                                "sStepTestName : Test PCBType\r\nfTimeOut : 005.00\r\ndUpperLimit : 000.00\r\n"
                                                "dLowerLimit : 003.00\r\nsStringTest : 0.8\r\nsStepValue : -999.00\r\n"
                                                "sStepComment : board\r\n\r\n"
                                                "Date : 2013/05/17\r\nTime : 09:05:03\r\nEndresult : PASS\r\n");
    // After the two calls the pattern and separator set above are no longer in force: the date has
    // slashes and the time colons.
    const QDateTime moment(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(DateTimeFormat::dateToStr(moment.date()), "2026/03/07");
    EXPECT_EQ(DateTimeFormat::formatDateTime("dd/mm", moment), "07/03");   // date separator '/'
    EXPECT_EQ(DateTimeFormat::timeToStr(moment.time()), "09:05:04");
}

TEST(TestLogger, BarcodeTextInFileNames)
{
    // The nine characters from the backslash to the bar become nine underscores, the tab and the
    // delete character two more. The literal is split before the last c because the hex escape
    // would take it in as a digit.
    EXPECT_EQ(TestLogger::fileNamePart("12\\/:*?\"<>|ab\t\x7F" "c"), "12_________ab__c");
    SequencerState st;
    st.sLogDir = "LOG/";
    st.sBarcodePart1 = "../";
    st.sBarcodePart2 = "..";
    // Dots stay but the slash becomes an underscore, so the barcode cannot lead out of the log
    // folder.
    EXPECT_EQ(TestLogger::reportPath(st), "LOG/.._...txt");

    TestSupport::StartFolder folder;
    QDir().mkpath("LOG");
    TestSupport::writeFile("LOG/12_34_5678901.txt", "block");
    TestLogger::LookUp found;
    EXPECT_FALSE(TestLogger::lookUpReport("LOG/", "12/34/56789", found));   // 11 characters so far
    ASSERT_TRUE(TestLogger::lookUpReport("LOG/", "12/34/5678901", found));
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.text, "block");
    // The return value says that the text was long enough to look up, and found.found whether a
    // report exists. Twelve characters are enough, so an unknown barcode gives true with found
    // false.
    ASSERT_TRUE(TestLogger::lookUpReport("LOG/", "000000000000", found));
    EXPECT_FALSE(found.found);
}
