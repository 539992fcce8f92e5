-- The local database: document tables filled by the import, the user's own
-- expected items, and the summary tables the summary engine derives.
--
-- Type names carry meaning for the access layer: CURRENCY columns hold
-- ten-thousandths of the currency unit as INTEGER, DATETIME columns hold ISO
-- text 'YYYY-MM-DD HH:MM:SS', BOOLEAN columns hold -1 for true and 0 for
-- false, LONG columns 32-bit integers. Account abbreviations compare without
-- regard to letter case, as they did in the books they come from.
--
-- The indexes hold the amounts beside the days they are read by, so a sum
-- over a period, the last row of a series on a day and the day sums of the
-- summary passes (grouped by the stored day, in index order) are read from
-- the index alone and never visit the table. The ID between day and amount keeps a
-- document table's index in the order the document lists show (by day, then
-- ID), so a list needs no sort either. A file made with other indexes gets
-- these when it is opened.

CREATE TABLE SzUcPokl (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Zkrat TEXT COLLATE NOCASE,
    UcPokl TEXT,
    Popis TEXT
);
CREATE INDEX SzUcPokl_Kind ON SzUcPokl (UcPokl, Zkrat);

CREATE TABLE BankKnih (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Ucet TEXT COLLATE NOCASE,
    Doklad TEXT,
    VarSym TEXT,
    AdNazev TEXT,
    DatVyst DATETIME,
    DatPln DATETIME,
    DatPlat DATETIME,
    Celkem CURRENCY,
    Stred TEXT,
    Zakazka TEXT,
    Cinnost TEXT,
    Popis TEXT
);
CREATE INDEX BankKnih_Day ON BankKnih (DatPlat, ID, Celkem);
CREATE INDEX BankKnih_Account ON BankKnih (Ucet, DatPlat, ID, Celkem);

CREATE TABLE PoklKnih (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Pokl TEXT COLLATE NOCASE,
    Doklad TEXT,
    VarSym TEXT,
    AdNazev TEXT,
    DatVyst DATETIME,
    DatPln DATETIME,
    DatPlat DATETIME,
    Celkem CURRENCY,
    Stred TEXT,
    Zakazka TEXT,
    Cinnost TEXT,
    Popis TEXT
);
CREATE INDEX PoklKnih_Day ON PoklKnih (DatPlat, ID, Celkem);
CREATE INDEX PoklKnih_Account ON PoklKnih (Pokl, DatPlat, ID, Celkem);

CREATE TABLE KnihPohl (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Doklad TEXT,
    VarSym TEXT,
    AdNazev TEXT,
    BankUcet TEXT,
    DatVyst DATETIME,
    DatPln DATETIME,
    DatSpl DATETIME,
    Celkem CURRENCY,
    UhZbyva CURRENCY,
    Stred TEXT,
    Zakazka TEXT,
    Cinnost TEXT,
    Popis TEXT
);
CREATE INDEX KnihPohl_Due ON KnihPohl (DatSpl, ID, UhZbyva);

CREATE TABLE KnihZav (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Doklad TEXT,
    VarSym TEXT,
    AdNazev TEXT,
    BankUcet TEXT,
    DatVyst DATETIME,
    DatPln DATETIME,
    DatSpl DATETIME,
    Celkem CURRENCY,
    UhZbyva CURRENCY,
    Stred TEXT,
    Zakazka TEXT,
    Cinnost TEXT,
    Popis TEXT
);
CREATE INDEX KnihZav_Due ON KnihZav (DatSpl, ID, UhZbyva);

-- Uhrazeno keeps whatever value the books give (no declared type).
CREATE TABLE VFaktury (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Doklad TEXT,
    VarSymbol TEXT,
    O_NazevOb TEXT,
    BankUcet TEXT,
    Vystaveno DATETIME,
    PlnenoDPH DATETIME,
    Splatno DATETIME,
    Uhrazeno,
    KUhradeSDP CURRENCY,
    Proplatit CURRENCY,
    Stredisko TEXT,
    Zakazka TEXT,
    Cinnost TEXT,
    Popis TEXT
);
CREATE INDEX VFaktury_Due ON VFaktury (Splatno, ID, Proplatit);

CREATE TABLE PFaktury (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Doklad TEXT,
    VarSymbol TEXT,
    D_NazevOb TEXT,
    BankUcet TEXT,
    Vystaveno DATETIME,
    PlnenoDPH DATETIME,
    Splatno DATETIME,
    Uhrazeno,
    KUhradeSDP CURRENCY,
    Proplatit CURRENCY,
    Stredisko TEXT,
    Zakazka TEXT,
    Cinnost TEXT,
    Popis TEXT
);
CREATE INDEX PFaktury_Due ON PFaktury (Splatno, ID, Proplatit);

CREATE TABLE OwnCash (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Prijem BOOLEAN NOT NULL DEFAULT 0,
    Castka CURRENCY,
    Datum DATETIME,
    Zakaznik TEXT,
    Stredisko TEXT,
    Zakazka TEXT,
    Cinnost TEXT,
    Popis TEXT,
    Rada LONG
);
CREATE INDEX OwnCash_Due ON OwnCash (Prijem, Datum, ID, Castka);
CREATE INDEX OwnCash_Series ON OwnCash (Rada, Datum, ID);

-- A series of own items entered at once: its number is the ID its first
-- item got, shared by its items as OwnCash.Rada; an item every Mesicu
-- months, the last on or before DatumDo.
CREATE TABLE OwnSeries (
    ID INTEGER PRIMARY KEY,
    Mesicu LONG NOT NULL,
    DatumDo DATETIME NOT NULL
);

CREATE TABLE SumCash (
    Pokl TEXT COLLATE NOCASE,
    sum_date DATETIME,
    sum_amount CURRENCY
);
CREATE INDEX SumCash_Series ON SumCash (Pokl, sum_date, sum_amount);

CREATE TABLE SumBank (
    Ucet TEXT COLLATE NOCASE,
    sum_date DATETIME,
    sum_amount CURRENCY
);
CREATE INDEX SumBank_Series ON SumBank (Ucet, sum_date, sum_amount);

CREATE TABLE SumTotal (
    sum_type LONG,
    sum_date DATETIME,
    sum_amount CURRENCY
);
CREATE INDEX SumTotal_Series ON SumTotal (sum_type, sum_date, sum_amount);

CREATE TABLE SumOther (
    sum_type LONG,
    sum_date DATETIME,
    sum_amount CURRENCY
);
CREATE INDEX SumOther_Series ON SumOther (sum_type, sum_date, sum_amount);
