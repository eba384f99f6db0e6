#include "backend/store/StoreLocation.h"

#include "tests/support/TestCase.h"

using backend::StoreLocation;

class StoreLocationTest : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void aServerIsReadFromItsAddress()
    {
        const StoreLocation location = StoreLocation::parse(
            QStringLiteral("postgresql://%E5%BC%A0%E4%B8%89@trade.example:5433/auth"
                           "?sslmode=verify-ca&sslrootcert=/etc/ssl/trade.pem"));
        QVERIFY(location.isValid());
        QVERIFY(location.isServer());
        QCOMPARE(location.user, QStringLiteral("张三"));
        QCOMPARE(location.host, QStringLiteral("trade.example"));
        QCOMPARE(location.port, 5433);
        QCOMPARE(location.database, QStringLiteral("auth"));
        QCOMPARE(location.sslMode, QStringLiteral("verify-ca"));
        QCOMPARE(location.sslRootCertificate, QStringLiteral("/etc/ssl/trade.pem"));
        QCOMPARE(location.displayName(), QStringLiteral("trade.example · auth"));
    }

    void whatIsNotWrittenHasItsUsualValue()
    {
        const StoreLocation location =
            StoreLocation::parse(QStringLiteral("PostgreSQL://trade.example/auth"));
        QVERIFY(location.isValid());
        QCOMPARE(location.user, QString());
        QCOMPARE(location.port, 5432);
        QCOMPARE(location.sslMode, QString());
    }

    void aServerElsewhereHasToProveItself_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mode");
        const QString prefer = QStringLiteral("prefer");
        QTest::newRow("elsewhere")
            << QStringLiteral("postgresql://trade.example/auth") << QStringLiteral("verify-full");
        QTest::newRow("looks like here") << QStringLiteral("postgresql://localhost.example/auth")
                                         << QStringLiteral("verify-full");
        QTest::newRow("here") << QStringLiteral("postgresql://localhost/auth") << prefer;
        QTest::newRow("loopback") << QStringLiteral("postgresql://127.0.0.1/auth") << prefer;
        QTest::newRow("loopback, six") << QStringLiteral("postgresql://[::1]/auth") << prefer;
        QTest::newRow("socket") << QStringLiteral("postgresql:///auth") << prefer;
        QTest::newRow("socket's folder")
            << QStringLiteral("postgresql:///auth?host=/run/postgresql") << prefer;
    }

    void aServerElsewhereHasToProveItself()
    {
        QFETCH(QString, address);
        QFETCH(QString, mode);
        const StoreLocation location = StoreLocation::parse(address);
        QVERIFY(location.isValid());
        QCOMPARE(location.standardSslMode(), mode);
    }

    void aPasswordInTheAddressIsRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("behind the user") << QStringLiteral("postgresql://alice:secret@host/auth");
        QTest::newRow("empty") << QStringLiteral("postgresql://alice:@host/auth");
        QTest::newRow("as an option")
            << QStringLiteral("postgresql://alice@host/auth?password=secret");
    }

    void aPasswordInTheAddressIsRefused()
    {
        QFETCH(QString, address);
        QString error;
        QVERIFY(!StoreLocation::parse(address, &error).isValid());
        QCOMPARE(error, QStringLiteral("地址中不能写密码，密码只在登录时输入。"));
    }

    void whatIsNoAddressIsRefusedWithAReason_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("no database") << QStringLiteral("postgresql://host");
        QTest::newRow("empty database") << QStringLiteral("postgresql://host/");
        QTest::newRow("two databases") << QStringLiteral("postgresql://host/a/b");
        QTest::newRow("long database")
            << QString(QStringLiteral("postgresql://host/") + QString(64, QLatin1Char('a')));
        QTest::newRow("long user")
            << QString(QStringLiteral("postgresql://") + QString(64, QLatin1Char('a')) +
                       QStringLiteral("@host/auth"));
        QTest::newRow("port") << QStringLiteral("postgresql://host:0/auth");
        QTest::newRow("port too large") << QStringLiteral("postgresql://host:70000/auth");
        QTest::newRow("unknown mode") << QStringLiteral("postgresql://host/auth?sslmode=never");
        QTest::newRow("unknown option") << QStringLiteral("postgresql://host/auth?options=-c");
        QTest::newRow("second host") << QStringLiteral("postgresql://host/auth?host=/tmp");
        QTest::newRow("certificate")
            << QStringLiteral("postgresql://host/auth?sslrootcert=/a;user=b");
        QTest::newRow("fragment") << QStringLiteral("postgresql://host/auth#x");
        QTest::newRow("another engine") << QStringLiteral("oracle://host/auth");
    }

    void whatIsNoAddressIsRefusedWithAReason()
    {
        QFETCH(QString, address);
        QString error;
        QVERIFY(!StoreLocation::parse(address, &error).isValid());
        QVERIFY(!error.isEmpty());
    }
};

int main(int argc, char** argv)
{
    return runTest<StoreLocationTest>(argc, argv);
}

#include "StoreLocationTest.moc"
