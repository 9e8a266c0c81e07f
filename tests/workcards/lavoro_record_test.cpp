#include <gtest/gtest.h>

#include "common/program_folder.h"
#include "workcards/lavoro_record.h"

using namespace kv;

TEST(LavoroRecord, HeaderOffsetsAsStored) {
    const RecordLayout& l = lavoroLayout();
    struct Field {
        const char* name;
        int offset;
        int capacity;
    };
    const Field header[] = {
        {"NumScheda", 0, 30},
        {"Data", 31, 20},
        {"Pagamento", 52, 50},
        {"Veicolo", 103, 50},
        {"Marca", 154, 50},
        {"Colore", 205, 50},
        {"Immatricolazione", 256, 30},
        {"Alimentazione", 287, 50},
        {"Targa", 338, 30},
        {"Carburante", 369, 50},
        {"Km", 420, 30},
        {"Tagliando", 451, 30},
        {"Olio", 482, 120},
        {"Cliente", 603, 50},
        {"CodFisc", 654, 16},
        {"Recapito", 671, 50},
        {"IndirizzoRes", 722, 120},
        {"DataAccetta", 843, 20},
        {"OraAccetta", 864, 5},
        {"Luogo", 870, 50},
        {"Meccanico", 921, 50},
        {"Anomalie", 972, 250},
        {"Controlli", 1223, 250},
        {"Lavori", 1474, 250},
        {"Ricambi", 1725, 250},
        {"Raccomandazioni", 1976, 250},
        {"Stato", 2227, 50},
        {"Annotazioni", 2278, 250},
        {"Fattura", 2529, 50},
        {"TotFattura", 2580, 10},
        {"DataRiconsegna", 2591, 20},
        {"OraRiconsegna", 2612, 5},
        {"Garanzia", 2618, 2},
        {"Riconsegnato", 2621, 2},
    };
    for (int i = 0; i < 34; ++i) {
        SCOPED_TRACE(header[i].name);
        EXPECT_EQ(l.at(i).name, QString::fromLatin1(header[i].name));
        EXPECT_EQ(l.at(i).offset, header[i].offset);
        EXPECT_EQ(l.at(i).capacity, header[i].capacity);
    }
}

TEST(LavoroRecord, LinesColumnByColumnThenAttachments) {
    const RecordLayout& l = lavoroLayout();
    struct Column {
        const char* prefix;
        int count;
        int first;
        int capacity;
    };
    const Column columns[] = {
        {"Quant", 20, 2624, 6},      {"Codice", 20, 2764, 20}, {"Descrizione", 20, 3184, 55}, {"Prezzo", 20, 4304, 10},
        {"PercSconto", 20, 4524, 6}, {"Es", 20, 4664, 2},      {"File", 3, 4724, 250},        {"Desc", 3, 5477, 250},
    };
    for (const Column& c : columns) {
        for (int n = 1; n <= c.count; ++n) {
            const QString name = QString::fromLatin1(c.prefix) + RecordLayout::lineNo(n);
            SCOPED_TRACE(name.toStdString());
            const int i = l.indexOf(name);
            ASSERT_GE(i, 0);
            EXPECT_EQ(l.at(i).offset, c.first + (c.capacity + 1) * (n - 1));
            EXPECT_EQ(l.at(i).capacity, c.capacity);
        }
    }
    EXPECT_EQ(l.fieldCount(), 160);
    EXPECT_EQ(l.size(), kLavoroRecordSize);
    EXPECT_EQ(l.size(), 6230);
}

TEST(LavoroRecord, YearArchiveInTheProgramFolder) {
    ProgramFolder::set(QStringLiteral("/tmp/kavelto prova"));
    EXPECT_EQ(lavoroArchivePath(QStringLiteral("2024")), QStringLiteral("/tmp/kavelto prova/2024.lav"));
}
