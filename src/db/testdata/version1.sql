-- A database file of schema version 1 (user_version 0), as the program wrote
-- it before the schema had a version: every table of that schema, two own
-- items added with `brisvale-cli own DB add` and the sums the tool rebuilt
-- for them. Written with `sqlite3 FILE .dump`.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE SzUcPokl (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Zkrat TEXT COLLATE NOCASE,
    UcPokl TEXT,
    Popis TEXT
);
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
CREATE TABLE OwnCash (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Prijem BOOLEAN NOT NULL DEFAULT 0,
    Castka CURRENCY,
    Datum DATETIME,
    Zakaznik TEXT,
    Stredisko TEXT,
    Zakazka TEXT,
    Cinnost TEXT,
    Popis TEXT
);
INSERT INTO OwnCash VALUES(1,-1,1500000000,'2027-01-15 00:00:00','Odběratel s.r.o.','','','','Záloha');
INSERT INTO OwnCash VALUES(2,0,245005000,'2027-01-31 00:00:00','','PRAHA','','','Nájem');
CREATE TABLE SumCash (
    Pokl TEXT COLLATE NOCASE,
    sum_date DATETIME,
    sum_amount CURRENCY
);
CREATE TABLE SumBank (
    Ucet TEXT COLLATE NOCASE,
    sum_date DATETIME,
    sum_amount CURRENCY
);
CREATE TABLE SumTotal (
    sum_type LONG,
    sum_date DATETIME,
    sum_amount CURRENCY
);
INSERT INTO SumTotal VALUES(0,'2027-01-15 00:00:00',1500000000);
INSERT INTO SumTotal VALUES(4,'2027-01-31 00:00:00',245005000);
INSERT INTO SumTotal VALUES(9,'2027-01-31 00:00:00',-245005000);
INSERT INTO SumTotal VALUES(10,'2027-01-15 00:00:00',1500000000);
INSERT INTO SumTotal VALUES(10,'2027-01-31 00:00:00',1254995000);
CREATE TABLE SumOther (
    sum_type LONG,
    sum_date DATETIME,
    sum_amount CURRENCY
);
INSERT INTO SumOther VALUES(3,'2027-01-15 00:00:00',1500000000);
INSERT INTO SumOther VALUES(7,'2027-01-31 00:00:00',245005000);
DELETE FROM sqlite_sequence;
INSERT INTO sqlite_sequence VALUES('OwnCash',2);
INSERT INTO sqlite_sequence VALUES('OwnCash',2);
CREATE INDEX SzUcPokl_Kind ON SzUcPokl (UcPokl, Zkrat);
CREATE INDEX BankKnih_Day ON BankKnih (DatPlat, ID, Celkem);
CREATE INDEX BankKnih_Account ON BankKnih (Ucet, DatPlat, ID, Celkem);
CREATE INDEX PoklKnih_Day ON PoklKnih (DatPlat, ID, Celkem);
CREATE INDEX PoklKnih_Account ON PoklKnih (Pokl, DatPlat, ID, Celkem);
CREATE INDEX KnihPohl_Due ON KnihPohl (DatSpl, ID, UhZbyva);
CREATE INDEX KnihZav_Due ON KnihZav (DatSpl, ID, UhZbyva);
CREATE INDEX VFaktury_Due ON VFaktury (Splatno, ID, Proplatit);
CREATE INDEX PFaktury_Due ON PFaktury (Splatno, ID, Proplatit);
CREATE INDEX OwnCash_Due ON OwnCash (Prijem, Datum, ID, Castka);
CREATE INDEX SumCash_Series ON SumCash (Pokl, sum_date, sum_amount);
CREATE INDEX SumBank_Series ON SumBank (Ucet, sum_date, sum_amount);
CREATE INDEX SumTotal_Series ON SumTotal (sum_type, sum_date, sum_amount);
CREATE INDEX SumOther_Series ON SumOther (sum_type, sum_date, sum_amount);
COMMIT;
