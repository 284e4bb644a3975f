/*
 * A Qt test object with no test slots, run through DRAVO_TESTE_MAIN.
 */
#include <QTest>
#include "ApoioDosTestes.h"
class RotuloDeProgressoTest : public QObject { Q_OBJECT };
DRAVO_TESTE_MAIN(RotuloDeProgressoTest)
#include "RotuloDeProgressoTest.moc"
