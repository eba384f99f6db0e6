#include "host/options/HostOptionsParser.h"
#include "host/options/StoreChoice.h"
#include "host/text/QtTexts.h"
#include "utils/ExchangeTimeZone.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

using host::HostOptionsParser;
using Theme = KZ::CUiResource::Theme;

class HostOptionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { host::installChineseQtTexts(); }
    void nothingGivenMeansTheDemonstrationStore();
    void everyOptionArrives();
    void wrongValuesAreNamed_data();
    void wrongValuesAreNamed();
    void helpListsEveryOption();
    void theTourTakesAServerButNobodysFile();
    void clockRunsOnFromTheGivenMoment();
    void unknownEngineIsNoStore();
    void aServerIsAStoreWithAFolderForTheUsersOwnFiles();
    void theProgramRefusesAWrongOptionBeforeItOpensAWindow();
};

static QStringList arguments(const QString& line)
{
    return QStringList(QStringLiteral("authsetting-host")) +
           line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void HostOptionsTest::nothingGivenMeansTheDemonstrationStore()
{
    HostOptionsParser parser;
    QVERIFY(parser.parse(arguments(QString())));
    QVERIFY(parser.options().store.isEmpty());
    QCOMPARE(parser.options().pageId, 0);
    QCOMPARE(parser.options().theme, Theme::Light);
    QVERIFY(!parser.options().tour);
    QString error;
    const auto store = host::storeOptions(parser.options(), &error);
    QVERIFY(store.has_value());
    QVERIFY(!store->location.isValid());
    QVERIFY(!store->clock);
}

void HostOptionsTest::everyOptionArrives()
{
    HostOptionsParser parser;
    QVERIFY2(parser.parse(arguments(QStringLiteral(
                 "--store /tmp/real.db --user lin.yuan --page 201 --sub-page 20101 --key K1 "
                 "--tab 1 --theme dark --scale 1.5 --clock 2026-03-02T10:30:00"))),
             qPrintable(parser.error()));
    const host::HostOptions& options = parser.options();
    QCOMPARE(options.store, QStringLiteral("/tmp/real.db"));
    QCOMPARE(options.user, QStringLiteral("lin.yuan"));
    QCOMPARE(options.pageId, 201);
    QCOMPARE(options.subPageId, 20101);
    QCOMPARE(options.key, QStringLiteral("K1"));
    QCOMPARE(options.tab, 1);
    QCOMPARE(options.theme, Theme::Dark);
    QCOMPARE(options.scale, 1.5);
    QCOMPARE(options.clock, QDateTime(QDate(2026, 3, 2), QTime(10, 30), utils::exchangeTimeZone()));
}

void HostOptionsTest::wrongValuesAreNamed_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("named");
    const auto row = [](const char* line, const char* named) {
        QTest::newRow(line) << QString::fromUtf8(line) << QString::fromUtf8(named);
    };
    row("--colour red", "colour");
    row("--user", "user");
    row("stray", "stray");
    row("--store=", "--store");
    row("--page 204", "201、202 或 203");
    row("--page x", "--page");
    row("--page 201 --sub-page 20101", "--key");
    row("--key K1", "--sub-page");
    row("--sub-page 20101 --key K1", "--page");
    row("--tab 1", "--page");
    row("--page 201 --tab -1", "--tab");
    row("--theme blue", "light 或 dark");
    row("--scale 0.1", "0.5 到 4");
    row("--scale nan", "0.5 到 4");
    row("--clock yesterday", "--clock");
    row("--tour --store x.db", "--store");
    row("--pictures dir", "--tour");
}

void HostOptionsTest::wrongValuesAreNamed()
{
    QFETCH(QString, line);
    QFETCH(QString, named);
    HostOptionsParser parser;
    QVERIFY(!parser.parse(arguments(line)));
    QVERIFY2(parser.error().contains(named), qPrintable(parser.error()));
}

void HostOptionsTest::helpListsEveryOption()
{
    HostOptionsParser parser;
    QVERIFY(parser.parse(arguments(QStringLiteral("--help"))));
    QVERIFY(parser.helpWanted());
    const QString help = parser.helpText();
    for (const char* option : {"--store", "--user", "--page", "--sub-page", "--key", "--tab",
                               "--theme", "--scale", "--clock", "--tour", "--pictures"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY2(help.contains(QStringLiteral("用法")), qPrintable(help));
}

void HostOptionsTest::theTourTakesAServerButNobodysFile()
{
    HostOptionsParser parser;
    const QString server = QStringLiteral("postgresql://postgres@desk.example/tour");
    QVERIFY2(parser.parse(arguments(QStringLiteral("--tour --store ") + server)),
             qPrintable(parser.error()));
    QVERIFY(parser.options().tour);
    QCOMPARE(parser.options().store, server);
    for (const QString& refused : {QStringLiteral("sqlite:/tmp/real.db"),
                                   QStringLiteral("postgresql://postgres:secret@desk.example/t")})
        QVERIFY(!parser.parse(arguments(QStringLiteral("--tour --store ") + refused)));
}

void HostOptionsTest::clockRunsOnFromTheGivenMoment()
{
    host::HostOptions options;
    options.clock = QDateTime(QDate(2026, 3, 2), QTime(10, 30), utils::exchangeTimeZone());
    QString error;
    const auto store = host::storeOptions(options, &error);
    QVERIFY(store.has_value());
    const QDateTime first = store->now();
    QVERIFY(first >= options.clock);
    QVERIFY(options.clock.msecsTo(first) < 60000);
    QTRY_VERIFY(store->now() > first);
}

void HostOptionsTest::unknownEngineIsNoStore()
{
    host::HostOptions options;
    options.store = QStringLiteral("oracle://somewhere");
    QString error;
    QVERIFY(!host::storeOptions(options, &error).has_value());
    QVERIFY(error.contains(options.store));
}

void HostOptionsTest::aServerIsAStoreWithAFolderForTheUsersOwnFiles()
{
    host::HostOptions options;
    options.store = QStringLiteral("postgresql://trade.example/auth");
    QString error;
    const auto store = host::storeOptions(options, &error);
    QVERIFY2(store.has_value(), qPrintable(error));
    QVERIFY(store->location.isServer());
    QVERIFY(!store->dataFolder.isEmpty());
}

void HostOptionsTest::theProgramRefusesAWrongOptionBeforeItOpensAWindow()
{
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../../host/authsetting-host");
    QVERIFY(QFileInfo::exists(program));
    QProcess process;
    process.start(program, {QStringLiteral("--theme"), QStringLiteral("blue")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("--theme")));
    QVERIFY(process.readAllStandardOutput().isEmpty());

    process.start(program, {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().contains("--sub-page"));
}

QTEST_GUILESS_MAIN(HostOptionsTest)
#include "HostOptionsTest.moc"
