// Decoding and signature check of a 10 MB file, decoding and hashing it on disk; a full
// update of 5 files (20 MB) from the loopback FTP server.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include "CheckForUpgradeForm.h"
#include "Colors.h"
#include "DialogService.h"
#include "RunningSum.h"
#include "ShellService.h"
#include "Signature.h"
#include "UpdateTestKit.h"

using namespace UpdateKit;

namespace {
constexpr int kTenMB = 10 * 1024 * 1024;

// Shared input for the three decoding benchmarks. Members are initialised in the order they are
// declared, and each builds on earlier ones: coded and sig both come from plain, and sig also
// needs signer. Moving sig above plain would sign a member that does not exist yet. The signature
// covers the decoded bytes, so check can only accept data after decoding.
struct SignedData {
    Signer signer;
    QByteArray plain = content(kTenMB, 11);
    QByteArray coded = UpdateKit::coded(plain);
    QByteArray sig = signer.sign(plain);
    Signature check;
    SignedData()
    {
        // QTemporaryDir deletes its folder when the constructor ends, so the key is written and
        // loaded within this scope.
        QTemporaryDir d;
        signer.writePublicPem(d.filePath(QStringLiteral("k.pem")));
        check.loadKeyFile(d.filePath(QStringLiteral("k.pem")));
    }
};

SignedData &data()
{
    // Built on the first call and then kept. The benchmarks call data() before their loop, so
    // preparing the 10 MB is not timed.
    static SignedData d;
    return d;
}

void BM_Decode10MB(benchmark::State &state)
{
    SignedData &d = data();
    for (auto _ : state) {
        // QByteArray shares its bytes until one side writes. Decoding therefore detaches b and
        // leaves d.coded intact for the next pass, and the copying of the 10 MB is part of the
        // measured time.
        QByteArray b = d.coded;
        RunningSum::decodeInPlace(b);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(state.iterations() * kTenMB);
}
BENCHMARK(BM_Decode10MB)->Unit(benchmark::kMillisecond);

void BM_DecodeAndVerify10MB(benchmark::State &state)
{
    SignedData &d = data();
    for (auto _ : state) {
        QByteArray b = d.coded;
        RunningSum::decodeInPlace(b);
        const bool ok = d.check.verify(b, d.sig);
        if (!ok)
            state.SkipWithError("signature did not verify");
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(state.iterations() * kTenMB);
}
BENCHMARK(BM_DecodeAndVerify10MB)->Unit(benchmark::kMillisecond);

// Decoding a coded file in place on disk while hashing it, as the download step checks a listed file.
void BM_DecodeFileAndHash10MB(benchmark::State &state)
{
    SignedData &d = data();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    const QByteArray expected = QCryptographicHash::hash(d.plain, QCryptographicHash::Sha256);
    for (auto _ : state) {
        // Decoding replaces the file's contents, so a fresh coded file is needed for the next
        // pass; writing it is kept out of the time.
        state.PauseTiming();
        writeBytes(path, d.coded);
        state.ResumeTiming();
        QByteArray sha;
        qint64 size = 0;
        if (!RunningSum::decodeFileHashed(path, &sha, &size) || sha != expected)
            state.SkipWithError("checksum did not match");
    }
    state.SetBytesProcessed(state.iterations() * kTenMB);
}
BENCHMARK(BM_DecodeFileAndHash10MB)->Unit(benchmark::kMillisecond);

void BM_FullUpdate5Files20MB(benchmark::State &state)
{
    Tree tree;
    Signer signer;
    FtpServer server(tree.serverRoot());
    QList<Entry> entries;
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("part%1.dat").arg(i);
        writeCoded(tree.server(name), content(4 * 1024 * 1024, 20 + i));
        entries.append(Entry(name, name));
    }
    // The server's list is signed as well as coded, while the local one is only coded and points
    // to the loopback server and its port.
    writeSigned(tree.server(QStringLiteral("Velmo_HXQ_PROV2.bin")), remoteInfo(QStringLiteral("2.0"), entries, tree.serverDir()), signer);
    writeCoded(tree.prog(QStringLiteral("Velmo_HXQ_PRO.bin")), localInfo(QStringLiteral("127.0.0.1"), server.port()));
    signer.writePublicPem(tree.path(QStringLiteral("k.pem")));
    UpdateSettings settings;
    settings.publicKeyFile = tree.path(QStringLiteral("k.pem"));
    const QString oldCwd = QDir::currentPath();
    // The working directory belongs to the whole process, so it is put back after the loop. A
    // failed pass does not return early, so that line is still reached.
    QDir::setCurrent(tree.progDir());
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the old contents back so that each pass starts from the same files.
        for (int i = 0; i < 5; ++i)
            writeBytes(tree.prog(QStringLiteral("part%1.dat").arg(i)), "old");
        auto form = std::make_unique<TCheckForUpgradeForm>(settings);
        UpdateChain &c = form->chain();
        c.programPath = tree.prog(QStringLiteral("Velmo_HXQ_PRO"));
        c.versionSource = [] { return QStringLiteral("1.0"); };
        c.skipversioncheck = 1;
        state.ResumeTiming();
        c.startClicked();
        // The outcome is read from the colour of a widget, green (0x008000) for success. This
        // relies on startClicked() returning after the update has ended.
        if (toBgr(form->findChild<QWidget *>(QStringLiteral("StartDLFilelist"))->palette().color(QPalette::Window)) != 0x008000)
            state.SkipWithError("update failed");
    }
    QDir::setCurrent(oldCwd);
    // 5 files of 4 MB make the 20 MB of one pass.
    state.SetBytesProcessed(state.iterations() * 20 * 1024 * 1024);
}
BENCHMARK(BM_FullUpdate5Files20MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

int main(int argc, char **argv)
{
    // Qt reads the platform name while QApplication is constructed, so it must be set before that.
    // With "offscreen" the forms need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;
    RecordingShell shell;
    DialogService::setInstance(&dialogs);
    ShellService::setInstance(&shell);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
