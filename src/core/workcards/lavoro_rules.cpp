#include "workcards/lavoro_rules.h"

#include <QStringList>

#include "common/fixed_field.h"

namespace kv {

AmountCheck leaveWorkCardAmount(const QString& text, int decimals, int capacity, bool emptyAsZero) {
    if (trimBlanks(text).isEmpty()) {
        AmountCheck r;
        r.text = emptyAsZero ? QStringLiteral("0,00") : QString();
        return r;
    }
    return checkAmount(text, decimals, capacity);
}

bool leaveImportQuantity(const QString& text, QString* out) {
    if (trimBlanks(text).isEmpty()) {
        *out = QString();
        return true;
    }
    double v = 0;
    if (!readNumber(text, &v)) {
        *out = QStringLiteral("0");
        return true;
    }
    const double r = Arrotonda(v, 4);
    if (needsExponent(r)) return false;
    *out = numberText(r);
    return true;
}

bool nextCardNumber(const QString& start, qint64 stored, QString* out) {
    QString s = trimBlanks(start);
    if (s.isEmpty()) s = QStringLiteral("1");
    bool ok = false;
    const qint64 first = s.toLongLong(&ok);
    if (!ok || first > (qint64(1) << 53) || first < -(qint64(1) << 53)) return false;
    *out = QString::number(first + stored);
    return true;
}

QString lavoroHelpTitle() { return QStringLiteral("Emissione Schede di Lavoro."); }

QString lavoroHelpText() {
    static const char* const paragraphs[] = {
        "L'applicazione Schede di Lavoro \u00e8 studiata per l'emissione del modulo di accettazione del veicolo in "
        "officina, ossia della scheda di lavorazione da stampare e consegnare al cliente su richiesta in cui "
        "registrare ogni intervento tecnico effettuato. Tale scheda riporta i dati dell'automezzo (targa, marca e "
        "modello, telaio, data di immatricolazione, tipo di alimentazione, livello del carburante, chilometri "
        "percorsi, data di scadenza del tagliando, livelli dell'olio, stato della garanzia), i dati del cliente, la "
        "data e l'ora dell'accettazione del veicolo in officina e il luogo in cui \u00e8 stato effettuato "
        "l'intervento (ad esempio, presso l'officina o su strada), il nome del meccanico responsabile dei lavori, "
        "le anomalie segnalate dal cliente, i controlli effettuati, i lavori eseguiti, i ricambi e materiali "
        "utilizzati, le eventuali raccomandazioni per il cliente, la data e l'ora della riconsegna del veicolo al "
        "termine dei lavori.",
        "Con la funzione Riepilogo Schede di Lavoro Emesse \u00e8 possibile ottenere il riepilogo per intervallo di "
        "tempo delle Schede di Lavoro relative a ciascun cliente o automezzo visualizzando il totale degli importi "
        "percepiti.",
        "La scheda di lavorazione consente anche di annotare lo stato dei lavori, ossia se l'automezzo \u00e8 stato "
        "riparato o revisionato, se non \u00e8 riparabile o se \u00e8 pronto per la riconsegna. Nella scheda si pu\u00f2 "
        "indicare il numero e la data della fattura che \u00e8 stata rilasciata al cliente e l'importo della stessa. "
        "E' inoltre presente una sezione per compilare un elenco dettagliato dei prodotti e servizi forniti al "
        "cliente che potr\u00e0 essere stampato o importato nelle fatture.",
        "Un'apposita casella permette di specificare se il veicolo \u00e8 stato riconsegnato al cliente. Con un solo "
        "clic, \u00e8 possibile visualizzare l'elenco degli automezzi non ancora riconsegnati ai clienti.",
        "Per inserire una Scheda di Lavoro in archivio, bisogna premere il pulsante Nuovo, descrivere l'intervento "
        "compilando le caselle che interessano e fare clic su Salva. Per aggiornare una scheda esistente, basta "
        "richiamarla nella schermata di lavoro con la funzione di ricerca oppure sfogliando, una a una, le schede "
        "in archivio con gli appositi pulsanti, cambiare i dati nei campi di testo e fare clic su Salva.",
        "Quando si preme il pulsante Nuovo, il software attribuisce al documento un numero che tiene conto di "
        "quante Schede di Lavoro sono gi\u00e0 presenti in archivio, partendo da 1 se l'archivio \u00e8 vuoto. Se si "
        "vuole far partire la numerazione automatica dei documenti da un numero superiore, \u00e8 necessario "
        "utilizzare l'apposita funzione accessibile tramite il pulsante dedicato.",
        "La compilazione della scheda pu\u00f2 essere velocizzata importando i dati dall'archivio dei clienti. Il "
        "pulsante Stampa serve a stampare su carta la Scheda di Lavoro selezionata, che all'occorrenza pu\u00f2 essere "
        "visualizzata in anteprima o esportata in formato PDF. Se si desidera stampare una Scheda di Lavoro "
        "contenente l'elenco dettagliato dei prodotti e servizi forniti al cliente, bisogna premere il pulsante "
        "Stampa presente nella schermata in cui compare lo stesso elenco.",
        "La funzione Trova permette di creare riepiloghi degli interventi tecnici utilizzando pi\u00f9 criteri di "
        "ricerca contemporaneamente. Ad esempio, si pu\u00f2 ottenere il riepilogo degli interventi eseguiti da un "
        "certo meccanico in uno specifico giorno o mese dell'anno, a favore di un determinato cliente, su un "
        "preciso automezzo, e cos\u00ec via. A ciascuna scheda di lavorazione \u00e8 possibile allegare file esterni "
        "di qualsiasi genere che potrebbero contenere, ad esempio, la documentazione relativa all'autoveicolo "
        "riparato o revisionato.",
        "Il pulsante Esporta archivio consente di esportare tutte le Schede di Lavoro in un foglio di lavoro di "
        "Microsoft Excel, che potr\u00e0 essere aperto con qualsiasi software in grado di gestire i file in formato "
        "XLS (ad esempio, con Open Office, Libre Office o Microsoft Office).",
    };
    QStringList out;
    for (const char* p : paragraphs) out << QString::fromUtf8(p);
    return out.join(QStringLiteral("\r\n\r\n"));
}

}  // namespace kv
