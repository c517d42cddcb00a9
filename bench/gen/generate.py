#!/usr/bin/env python3
"""Seeded generator of realistic input data for a reconciliation run.

Writes, for K registration numbers of one reporting year:

  OUT/lists/  one List file per employer: seasons, subdivisions with their
              staffing positions and named lists of beneficiaries;
  OUT/is/     the employer's individual-data packs (at most --pack-size
              records each);
  OUT/discrepancies.tsv
              one line per discrepancy put in on purpose, so that a protocol
              can be checked against what was meant.

The two sides agree except for a small share of persons (--discrepancy-rate)
who get one discrepancy each, of a kind the reconciliation finds: person
missing on either side, name mismatch, boundary mismatch, basis or code
mismatch, rate mismatch, rate above one, worked time differing or missing on
one side, a list position the List does not have. Each staffing position
falls short of the days claimed (a day-count excess) with the probability
min(0.5, 5 * rate). Blue warnings come as in real data: 28-ПДРК hours,
seasonal work, unpaid leave, child-care leave periods without codes.

Each file is written in UTF-8 with the share --encoding-mix, otherwise in
windows-1251, as its XML declaration says. The same seed and arguments give
the same bytes. Python 3 standard library only.
"""

import argparse
import datetime
import math
import os
import random
import sys

# ---------------------------------------------------------------- names

MALE_SURNAMES = """
Иванов Смирнов Кузнецов Попов Васильев Петров Соколов Михайлов Новиков Федоров
Морозов Волков Алексеев Лебедев Семенов Егоров Павлов Козлов Степанов Николаев
Орлов Андреев Макаров Никитин Захаров Зайцев Соловьев Борисов Яковлев Григорьев
Романов Воробьев Сергеев Кузьмин Фролов Александров Дмитриев Королев Гусев
Киселев Ильин Максимов Поляков Сорокин Виноградов Ковалев Белов Медведев Антонов
Тарасов Жуков Баранов Филиппов Комаров Давыдов Беляев Герасимов Богданов Осипов
Сидоров Матвеев Титов Марков Миронов Крылов Куликов Карпов Власов Мельников
Денисов Гаврилов Тихонов Казаков Афанасьев Данилов Савельев Тимофеев Фомин
Чернов Абрамов Мартынов Ефимов Федотов Щербаков Назаров Калинин Исаев Чернышев
Быков Маслов Родионов Коновалов Лазарев Воронин Климов Филатов Пономарев Голубев
Кудрявцев Прохоров Наумов Потапов Журавлев Овчинников Трофимов Леонов Соболев
Ермаков Колесников Гончаров Емельянов Никифоров Грачев Котов Гришин Ефремов
Архипов Громов Кириллов Малышев Панов Моисеев Румянцев Акимов Кондратьев Бирюков
Горбунов Анисимов Еремин Тихомиров Галкин Лукьянов Михеев Скворцов Юдин Белоусов
Нестеров Симонов Прокофьев Харитонов Князев Цветков Левин Митрофанов Воронов
Аксенов Мальцев Логинов Горшков Савин Краснов Майоров Демидов Елисеев Рыбаков
Сафонов Плотников Демин Хохлов Жданов Шестаков Зуев Черепанов Вавилов Пестов
Островский Белозерский Покровский Заречный Толстой Шевчук Коваленко Бондаренко
Ткаченко Кравченко Мороз Гребенюк Лысенко Старостин Ушаков Шилов Щукин Рябов
""".split()

MALE_NAMES = """
Александр Сергей Владимир Андрей Алексей Дмитрий Николай Евгений Михаил Игорь
Юрий Виктор Олег Павел Анатолий Валерий Иван Василий Геннадий Константин
Вячеслав Роман Максим Денис Артем Владислав Леонид Борис Петр Григорий Степан
Федор Антон Виталий Станислав Илья Кирилл Валентин Аркадий Эдуард
""".split()

FEMALE_NAMES = """
Елена Ольга Татьяна Наталья Ирина Светлана Марина Галина Людмила Надежда Анна
Валентина Любовь Нина Юлия Екатерина Оксана Лариса Вера Мария Евгения Тамара
Раиса Зинаида Алла Лидия Жанна Инна Анастасия Ксения Валерия Дарья Маргарита
Антонина Клавдия Виктория Софья
""".split()

# (male form, female form) of patronymics
PATRONYMICS = [tuple(x.split("/")) for x in """
Александрович/Александровна Сергеевич/Сергеевна Владимирович/Владимировна
Андреевич/Андреевна Алексеевич/Алексеевна Дмитриевич/Дмитриевна Николаевич/Николаевна
Евгеньевич/Евгеньевна Михайлович/Михайловна Игоревич/Игоревна Юрьевич/Юрьевна
Викторович/Викторовна Олегович/Олеговна Павлович/Павловна Анатольевич/Анатольевна
Валерьевич/Валерьевна Иванович/Ивановна Васильевич/Васильевна Геннадьевич/Геннадьевна
Константинович/Константиновна Вячеславович/Вячеславовна Борисович/Борисовна
Петрович/Петровна Григорьевич/Григорьевна Степанович/Степановна Федорович/Федоровна
Леонидович/Леонидовна Витальевич/Витальевна Аркадьевич/Аркадьевна Яковлевич/Яковлевна
Валентинович/Валентиновна Романович/Романовна Ильич/Ильинична
""".split()]

# Spellings of one name that a clerk may write either way.
NAME_VARIANTS = {
    "Наталья": "Наталия", "Софья": "София", "Дарья": "Дария", "Юлия": "Юлья",
    "Семенов": "Семёнов", "Федоров": "Фёдоров", "Королев": "Королёв",
    "Соловьев": "Соловьёв", "Воробьев": "Воробьёв", "Ковалев": "Ковалёв",
    "Киселев": "Киселёв", "Журавлев": "Журавлёв", "Пономарев": "Пономарёв",
    "Аксенов": "Аксёнов", "Артем": "Артём", "Петр": "Пётр", "Федор": "Фёдор",
    "Федорович": "Фёдорович", "Федоровна": "Фёдоровна",
    "Геннадьевич": "Геннадиевич", "Геннадьевна": "Геннадиевна",
}


def female_surname(s):
    if s.endswith(("ов", "ев", "ин", "ын")):
        return s + "а"
    if s.endswith("ский"):
        return s[:-2] + "ая"
    if s.endswith("ный"):
        return s[:-2] + "ая"
    if s.endswith("ой"):
        return s[:-2] + "ая"
    return s


# ---------------------------------------------------------------- positions

class Tmpl:
    """A profession of a subdivision: its codes and how its holders work."""

    __slots__ = ("prof", "out", "vl", "poz", "kind", "rates", "split", "female", "weight")

    def __init__(self, prof, out=None, vl=None, poz="", kind="year", rates=None, split=None,
                 female=0.2, weight=1.0):
        self.prof = prof          # profession as the List writes it
        self.out = out            # special-conditions basis ("ОснованиеОУТ")
        self.vl = vl              # long-service basis ("ОснованиеВЛ")
        self.poz = poz            # list position code
        self.kind = kind          # "year", "heating" (seasons) or "navig" (navigation)
        self.rates = rates        # ((rate, weight), ...) for long-service work
        self.split = split        # long-service code of an additional line split off
        self.female = female      # share of women
        self.weight = weight      # share of the subdivision's workers

    def basis(self):
        return self.out or self.vl


FULL = ((1.0, 8), (0.5, 1), (0.75, 1))
MOSTLY_FULL = ((1.0, 6), (0.5, 2), (0.25, 1), (0.75, 1))

SUBDIVISIONS = {
    "plant": [
        ("Литейный цех", [
            Tmpl("Плавильщик металла и сплавов", out="27-1", poz="1110100а-16023", weight=2),
            Tmpl("Заливщик металла", out="27-1", poz="1110100а-11946", weight=2),
            Tmpl("Формовщик машинной формовки", out="27-2", poz="2150100а-18976", weight=3),
            Tmpl("Обрубщик", out="27-2", poz="2150100а-16087", weight=2),
            Tmpl("Выбивальщик отливок", out="27-2", poz="2150100а-11226"),
        ]),
        ("Кузнечно-прессовый цех", [
            Tmpl("Кузнец на молотах и прессах", out="27-2", poz="2150200а-12233", weight=3),
            Tmpl("Нагревальщик (сварщик) металла", out="27-2", poz="2150200а-15437"),
            Tmpl("Термист", out="27-2", poz="2150500а-19100", weight=2),
        ]),
        ("Ремонтно-механический цех", [
            Tmpl("Электрогазосварщик", out="27-2", poz="23200000-19756", weight=3),
            Tmpl("Электросварщик ручной сварки", out="27-2", poz="23200000-19906", weight=2),
            Tmpl("Газорезчик", out="27-2", poz="23200000-11618"),
        ]),
        ("Гальванический участок", [
            Tmpl("Гальваник", out="27-2", poz="2150500а-11629", weight=3, female=0.5),
            Tmpl("Травильщик", out="27-2", poz="2150500а-19441", female=0.4),
        ]),
        ("Малярный участок", [
            Tmpl("Маляр", out="27-2", poz="23200000-13450", weight=3, female=0.6),
        ]),
        ("Аккумуляторная", [
            Tmpl("Аккумуляторщик", out="27-2", poz="23200000-10047"),
        ]),
        ("Котельная", [
            Tmpl("Машинист (кочегар) котельной", out="27-2", poz="23200000-13786",
                 kind="heating", weight=3, female=0.3),
            Tmpl("Зольщик", out="27-2", poz="23200000-12135", kind="heating"),
        ]),
    ],
    "hospital": [
        ("Хирургическое отделение", [
            Tmpl("Врач-хирург", vl="28-ГД", rates=FULL, split="28-ГДХР", female=0.3, weight=2),
            Tmpl("Операционная медицинская сестра", vl="28-ГД", rates=FULL, split="28-ГДХР",
                 female=0.95, weight=2),
            Tmpl("Медицинская сестра палатная", vl="28-ГД", rates=MOSTLY_FULL, female=0.95,
                 weight=3),
        ]),
        ("Отделение анестезиологии-реанимации", [
            Tmpl("Врач-анестезиолог-реаниматолог", vl="28-ГД", rates=FULL, split="28-ГДХР",
                 female=0.4, weight=2),
            Tmpl("Медицинская сестра-анестезист", vl="28-ГД", rates=FULL, split="28-ГДХР",
                 female=0.95, weight=3),
        ]),
        ("Терапевтическое отделение", [
            Tmpl("Врач-терапевт", vl="28-ГД", rates=MOSTLY_FULL, female=0.8, weight=2),
            Tmpl("Медицинская сестра палатная", vl="28-ГД", rates=MOSTLY_FULL, female=0.95,
                 weight=3),
        ]),
        ("Поликлиника", [
            Tmpl("Врач-терапевт участковый", vl="28-ГД", rates=MOSTLY_FULL, female=0.8,
                 weight=2),
            Tmpl("Медицинская сестра участковая", vl="28-ГД", rates=MOSTLY_FULL, female=0.95,
                 weight=3),
            Tmpl("Фельдшер", vl="28-ГД", rates=FULL, female=0.7),
        ]),
        ("Участковая больница с. Кашино", [
            Tmpl("Врач-хирург", vl="28-СМ", rates=FULL, split="28-СМХР", female=0.3),
            Tmpl("Медицинская сестра", vl="28-СМ", rates=MOSTLY_FULL, female=0.95, weight=3),
            Tmpl("Акушерка", vl="28-СМ", rates=FULL, female=1.0),
        ]),
        ("Котельная", [
            Tmpl("Машинист (кочегар) котельной", out="27-2", poz="23200000-13786",
                 kind="heating", female=0.3),
        ]),
    ],
    "school": [
        ("Начальная школа", [
            Tmpl("Учитель начальных классов", vl="28-ПД", rates=((1.0, 1),), female=0.95,
                 weight=3),
        ]),
        ("Основная и средняя школа", [
            Tmpl("Учитель", vl="28-ПД", rates=((1.0, 1),), female=0.85, weight=4),
            Tmpl("Заместитель директора по учебно-воспитательной работе", vl="28-ПД",
                 rates=((1.0, 1),), female=0.8),
        ]),
        ("Вечерняя (сменная) школа", [
            Tmpl("Учитель", vl="28-ПДРК", rates=((1.0, 1),), female=0.8, weight=3),
        ]),
        ("Детский сад", [
            Tmpl("Воспитатель", vl="28-ПД", rates=((1.0, 1),), female=1.0, weight=4),
            Tmpl("Музыкальный руководитель", vl="28-ПД", rates=((1.0, 1),), female=1.0),
        ]),
        ("Котельная", [
            Tmpl("Машинист (кочегар) котельной", out="27-2", poz="23200000-13786",
                 kind="heating", female=0.3),
        ]),
    ],
    "port": [
        ("Флот", [
            Tmpl("Капитан-механик", out="27-2", poz="23003010-13156", kind="navig", female=0.02,
                 weight=2),
            Tmpl("Помощник механика", out="27-2", poz="23003010-13502", kind="navig",
                 female=0.02, weight=2),
            Tmpl("Моторист-рулевой", out="27-2", poz="23003010-14706", kind="navig",
                 female=0.05, weight=3),
            Tmpl("Матрос", out="27-2", poz="23003010-23484", kind="navig", female=0.1,
                 weight=3),
            Tmpl("Повар судовой", out="27-2", poz="23003010-25410", kind="navig", female=0.8),
        ]),
        ("Ремонтно-эксплуатационная база флота", [
            Tmpl("Электрогазосварщик", out="27-2", poz="23200000-19756", weight=2),
            Tmpl("Маляр", out="27-2", poz="23200000-13450", female=0.6),
        ]),
        ("Котельная", [
            Tmpl("Машинист (кочегар) котельной", out="27-2", poz="23200000-13786",
                 kind="heating", female=0.3),
        ]),
    ],
}

TOWNS = [
    ("Сысерть", "Сысертский"), ("Ревда", "Ревдинский"), ("Полевской", "Полевской"),
    ("Асбест", "Асбестовский"), ("Березовский", "Березовский"), ("Кушва", "Кушвинский"),
    ("Лысьва", "Лысьвенский"), ("Чусовой", "Чусовской"), ("Миасс", "Миасский"),
    ("Камышлов", "Камышловский"), ("Ирбит", "Ирбитский"), ("Талица", "Талицкий"),
    ("Шадринск", "Шадринский"), ("Кыштым", "Кыштымский"), ("Копейск", "Копейский"),
    ("Сарапул", "Сарапульский"), ("Тобольск", "Тобольский"), ("Кунгур", "Кунгурский"),
]
PLANT_KINDS = ["машиностроительный завод", "механический завод", "литейно-механический завод",
               "завод металлоконструкций", "арматурный завод", "завод горного оборудования"]

HEATING_CODE = "23200000-13786"
NAVIG_CODES = {"23003010", "23003010-13156", "23003010-13502", "23003010-14706",
               "23003010-23484", "23003010-25410"}
ZERO_RATE_FAMILIES = ("28-ПД", "28-ГД", "28-СМ", "28-ГДХР", "28-СМХР")
RATE_FAMILIES = ZERO_RATE_FAMILIES


def org_name(rng, kind, town, adj):
    if kind == "plant":
        return "%s «%s %s»" % (rng.choice(["ОАО", "ЗАО", "ООО"]), adj, rng.choice(PLANT_KINDS))
    if kind == "hospital":
        if rng.random() < 0.5:
            return "МУЗ «Городская больница № %d г. %s»" % (rng.randint(1, 9), town)
        return "МУЗ «%sая центральная районная больница»" % adj[:-2]
    if kind == "school":
        return "МОУ «Средняя общеобразовательная школа № %d» г. %s" % (rng.randint(1, 40), town)
    return "ОАО «%s речной порт»" % adj


# ---------------------------------------------------------------- dates

class Calendar:
    """Day numbers of one reporting year and their texts."""

    def __init__(self, year):
        self.year = year
        self.y1 = datetime.date(year, 1, 1).toordinal()
        self.y2 = datetime.date(year, 12, 31).toordinal()
        self.days = self.y2 - self.y1 + 1
        self._text = {}

    def d(self, day, month, year=None):
        return datetime.date(year or self.year, month, day).toordinal()

    def text(self, o):
        t = self._text.get(o)
        if t is None:
            t = datetime.date.fromordinal(o).strftime("%d.%m.%Y")
            self._text[o] = t
        return t


def months_days(beg, end):
    """Calendar time from beg to end inclusive as (months, days)."""
    b = datetime.date.fromordinal(beg)
    e = datetime.date.fromordinal(end + 1)  # exclusive end
    months = (e.year - b.year) * 12 + (e.month - b.month)
    if e.day < b.day:
        months -= 1

    def add_months(d, n):
        y, m = divmod(d.month - 1 + n, 12)
        y += d.year
        m += 1
        last = (datetime.date(y + (m == 12), m % 12 + 1, 1) - datetime.timedelta(days=1)).day
        return datetime.date(y, m, min(d.day, last))

    while months > 0 and add_months(b, months) > e:
        months -= 1
    return months, (e - add_months(b, months)).days


# ---------------------------------------------------------------- model

class Period:
    """One work period as one side records it."""

    __slots__ = ("beg", "end", "t", "out", "vl", "poz", "rate", "md", "hours", "split",
                 "split_rate", "sub", "prof", "leave")

    def copy(self):
        p = Period.__new__(Period)
        for k in Period.__slots__:
            setattr(p, k, getattr(self, k))
        return p


def make_period(beg, end, t, sub, rate=None):
    p = Period()
    p.beg, p.end, p.t, p.sub = beg, end, t, sub
    p.out, p.vl, p.poz = t.out, t.vl, t.poz
    p.rate = rate
    p.md = None
    p.hours = None
    p.split = t.split
    p.split_rate = rate if t.split else None
    p.prof = t.prof
    p.leave = None
    return p


def leave_period(beg, end, sub, prof):
    """A period of child-care leave: no codes, the mark "ДЕТИ" only."""
    p = Period()
    p.beg, p.end, p.t, p.sub = beg, end, None, sub
    p.out = p.vl = None
    p.poz = ""
    p.rate = p.md = p.hours = p.split = p.split_rate = None
    p.prof = prof
    p.leave = "ДЕТИ"
    return p


def plain_period(beg, end, sub, prof):
    """Ordinary work without special conditions (no codes at all)."""
    p = leave_period(beg, end, sub, prof)
    p.leave = None
    return p


class Person:
    __slots__ = ("snils", "fam", "im", "ot", "fam_l", "im_l", "ot_l", "female", "sub",
                 "is_periods", "list_periods", "in_is", "in_list", "unpaid", "archived",
                 "list_snils")


def weighted(rng, pairs):
    total = sum(w for _, w in pairs)
    x = rng.random() * total
    for v, w in pairs:
        x -= w
        if x < 0:
            return v
    return pairs[-1][0]


def snils_text(n9):
    digits = "%09d" % n9
    s = sum(int(c) * (9 - i) for i, c in enumerate(digits))
    if s < 100:
        cs = s
    elif s in (100, 101):
        cs = 0
    else:
        cs = s % 101
        if cs == 100:
            cs = 0
    return "%s-%s-%s %02d" % (digits[:3], digits[3:6], digits[6:], cs)


def fmt_num(x):
    """Decimal with "." and no needless zeros: 1, 0.5, 2.5."""
    if x == int(x):
        return str(int(x))
    return ("%.4f" % x).rstrip("0")


def esc(s):
    if "&" in s or "<" in s or ">" in s or '"' in s:
        s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
    return s


def weight_factor(rate, basis):
    if rate:
        return rate
    for f in ZERO_RATE_FAMILIES:
        if f in basis:
            return 0.0
    return 1.0


class Enterprise:
    def __init__(self, rng, cal, regnum, kind, persons, rate, snils_pool):
        self.rng, self.cal, self.regnum, self.kind = rng, cal, regnum, kind
        town, adj = rng.choice(TOWNS)
        self.town = town
        self.name = org_name(rng, kind, town, adj)
        self.inn = "66%08d" % rng.randrange(10 ** 8)
        self.rate = rate
        self.log = []  # (snils, kind, detail)
        self.list_date = cal.d(rng.randint(10, 28), 1, cal.year + 1)
        self._seasons()
        self._subdivisions(persons)
        self._persons(persons, snils_pool)
        self._discrepancies()
        self._staffing()

    # -- seasons
    def _seasons(self):
        rng, cal = self.rng, self.cal
        self.heating = [(cal.y1, cal.d(rng.randint(10, 30), 4)),
                        (cal.d(rng.choice([1, 5, 10, 15, 20]), 10), cal.y2)]
        self.navig = [(cal.d(rng.randint(20, 30), 4), cal.d(rng.randint(15, 31), 10))]
        self.days_otop = sum(e - b + 1 for b, e in self.heating)
        self.days_navig = sum(e - b + 1 for b, e in self.navig)

    # -- subdivisions: (name, templates), several copies of a kind when the staff is large
    def _subdivisions(self, persons):
        rng = self.rng
        pool = SUBDIVISIONS[self.kind]
        heating = [s for s in pool if s[1][0].kind == "heating"]
        others = [s for s in pool if s[1][0].kind != "heating"]
        n = min(len(others), max(2, 2 + persons // 40))
        chosen = rng.sample(others, n)
        chosen.sort(key=lambda s: pool.index(s))
        copies = max(1, persons // 1500)
        subs = []
        for name, tmpls in chosen:
            if copies == 1 or name in ("Поликлиника", "Флот", "Детский сад"):
                subs.append((name, tmpls))
            else:
                for c in range(1, copies + 1):
                    subs.append(("%s № %d" % (name, c), tmpls))
        if heating and (persons >= 12 or rng.random() < 0.6):
            subs.append(heating[0])
        self.subs = subs
        self.has_heating = any(t.kind == "heating" for _, ts in subs for t in ts)
        self.has_navig = any(t.kind == "navig" for _, ts in subs for t in ts)

    # -- persons and their periods
    def _persons(self, count, snils_pool):
        rng, cal = self.rng, self.cal
        sub_weights = [(i, 1.0 + len(ts)) for i, (_, ts) in enumerate(self.subs)]
        heating_subs = [i for i, (_, ts) in enumerate(self.subs) if ts[0].kind == "heating"]
        self.people = []
        for _ in range(count):
            si = weighted(rng, sub_weights)
            if si in heating_subs and rng.random() < 0.5:
                si = weighted(rng, sub_weights)  # boiler rooms are small
            tmpls = self.subs[si][1]
            t = weighted(rng, [(x, x.weight) for x in tmpls])
            p = Person()
            p.snils = snils_pool.take()
            p.list_snils = p.snils
            p.female = rng.random() < t.female
            fam = rng.choice(MALE_SURNAMES)
            if p.female:
                p.fam, p.im = female_surname(fam), rng.choice(FEMALE_NAMES)
                p.ot = rng.choice(PATRONYMICS)[1]
            else:
                p.fam, p.im = fam, rng.choice(MALE_NAMES)
                p.ot = rng.choice(PATRONYMICS)[0]
            if rng.random() < 0.004:
                p.ot = ""  # no patronymic: happens with foreign-born workers
            p.fam_l, p.im_l, p.ot_l = p.fam, p.im, p.ot
            p.sub = si
            p.in_is = p.in_list = True
            p.unpaid = None
            p.archived = False
            p.is_periods = self._work(t, si, p)
            if rng.random() < self.rate / 2:
                p.unpaid = (rng.choice(["", "", "1"]), rng.randint(3, 30))
            p.list_periods = [x.copy() for x in p.is_periods if x.t is not None]
            self.people.append(p)
        # a few workers who left long ago stay in the named lists, archived
        self.archived = []
        for _ in range(int(count * self.rate / 2 + rng.random())):
            p = Person()
            p.snils = p.list_snils = snils_pool.take()
            fam = rng.choice(MALE_SURNAMES)
            p.fam = p.fam_l = fam
            p.im = p.im_l = rng.choice(MALE_NAMES)
            p.ot = p.ot_l = rng.choice(PATRONYMICS)[0]
            p.sub = rng.randrange(len(self.subs))
            t = self.subs[p.sub][1][0]
            y0 = cal.year - rng.randint(2, 5)
            p.list_periods = [make_period(cal.d(1, 1, y0), cal.d(rng.randint(1, 28), 6, y0 + 1),
                                          t, p.sub, 1.0 if t.vl else None)]
            p.archived = True
            self.archived.append(p)

    def _rate(self, t):
        if not t.vl:
            return None
        if t.vl == "28-ПДРК":
            return 1.0
        return weighted(self.rng, t.rates)

    def _work(self, t, si, p):
        rng, cal = self.rng, self.cal
        periods = []
        if t.kind == "heating":
            seasons = self.heating if rng.random() < 0.85 else [rng.choice(self.heating)]
            for b, e in seasons:
                periods.append(make_period(b, e, t, si))
            if len(seasons) == 2 and rng.random() < 0.3:
                # summer repairs of the boiler room: ordinary work, no codes
                periods.insert(1, plain_period(self.heating[0][1] + 1, self.heating[1][0] - 1,
                                               si, "Слесарь по ремонту котельного оборудования"))
            return periods
        if t.kind == "navig":
            b, e = self.navig[0]
            if rng.random() < 0.1:
                b += rng.randint(3, 40)  # joined the crew during the season
            per = make_period(b, e, t, si)
            per.md = months_days(b, e)
            periods.append(per)
            return periods
        beg, end = cal.y1, cal.y2
        x = rng.random()
        if x < 0.08:
            beg = cal.y1 + rng.randint(20, 300)
        elif x < 0.15:
            end = cal.y1 + rng.randint(30, 330)
        elif x < 0.17:
            beg = cal.y1 + rng.randint(10, 150)
            end = beg + rng.randint(30, 180)
        rate = self._rate(t)
        if p.female and rng.random() < self.rate / 2 and end - beg > 120:
            # child-care leave from some day to the end of the year
            cut = beg + rng.randint(40, end - beg - 30)
            periods.append(make_period(beg, cut, t, si, rate))
            periods.append(leave_period(cut + 1, end, si, t.prof))
            return periods
        if rng.random() < 0.05 and end - beg > 60:
            # moved to another profession of the same or another subdivision
            si2 = si if rng.random() < 0.6 else rng.randrange(len(self.subs))
            t2 = rng.choice(self.subs[si2][1])
            if t2.kind == "year" and (t2.basis(), t2.poz) != (t.basis(), t.poz):
                cut = beg + rng.randint(20, end - beg - 20)
                periods.append(make_period(beg, cut, t, si, rate))
                periods.append(make_period(cut + 1, end, t2, si2, self._rate(t2)))
                return periods
        per = make_period(beg, end, t, si, rate)
        if t.vl == "28-ПДРК":
            per.hours = str(int(round(720 * (end - beg + 1) / cal.days / 6.0)) * 6)
        if t.out and t.kind == "year" and rng.random() < 0.04:
            # combines two list professions of the subdivision on the same days
            other = [x for x in self.subs[si][1] if x.out and x.poz != t.poz and x.kind == "year"]
            if other:
                per.split = rng.choice(other)
        periods.append(per)
        return periods

    # -- discrepancies put in on purpose
    def _discrepancies(self):
        rng = self.rng
        kinds = ["not_in_list", "not_in_is", "name", "boundary", "basis", "rate",
                 "rate_above_one", "worked_mismatch", "worked_missing", "position_missing"]
        for p in self.people:
            if rng.random() >= self.rate:
                continue
            order = kinds[:]
            rng.shuffle(order)
            for k in order:
                if getattr(self, "_d_" + k)(p):
                    break

    def _note(self, p, kind, detail=""):
        self.log.append((p.snils, kind, detail))
        return True

    def _coded(self, p):
        return [i for i, x in enumerate(p.list_periods) if x.t is not None]

    def _d_not_in_list(self, p):
        p.in_list = False
        return self._note(p, "person not in named list")

    def _d_not_in_is(self, p):
        p.in_is = False
        return self._note(p, "person not in individual data")

    def _d_name(self, p):
        rng = self.rng
        for attr in rng.sample(["fam_l", "im_l", "ot_l"], 3):
            v = getattr(p, attr)
            if v in NAME_VARIANTS:
                setattr(p, attr, NAME_VARIANTS[v])
                return self._note(p, "name mismatch", "%s / %s" % (v, NAME_VARIANTS[v]))
        if p.female:
            new = female_surname(rng.choice(MALE_SURNAMES))
            if new != p.fam:
                p.fam = new  # married: the pack has the new surname, the List the old one
                return self._note(p, "name mismatch", "%s / %s" % (new, p.fam_l))
        s = p.fam_l
        if len(s) > 4:
            i = rng.randint(1, len(s) - 3)
            t = s[:i] + s[i + 1] + s[i] + s[i + 2:]
            if t != s:
                p.fam_l = t
                return self._note(p, "name mismatch", "%s / %s" % (s, t))
        return False

    def _d_boundary(self, p):
        rng = self.rng
        idx = self._coded(p)
        if not idx:
            return False
        side = rng.choice(["is", "list"])
        # the last period of a key is the one whose end bounds the key
        i = idx[-1]
        x = p.list_periods[i]
        periods = p.is_periods if side == "is" else p.list_periods
        key = (x.out, x.vl, x.poz)
        same = [y for y in periods if y.t is not None and (y.out, y.vl, y.poz) == key]
        if not same:
            return False
        last = same[-1]
        shift = rng.randint(1, 20)
        if last.end - shift <= last.beg:
            return False
        old = last.end
        last.end -= shift
        if last.md is not None:
            last.md = months_days(last.beg, last.end)
        if side == "is" and last.hours is not None:
            last.hours = str(max(6, int(last.hours) - 6 * shift // 7))
        return self._note(p, "boundary mismatch", "%s: end %s in %s" % (
            x.t.prof, self.cal.text(last.end), "individual data" if side == "is" else "List")
            + " (other side %s)" % self.cal.text(old))

    def _keys(self):
        keys = []
        for _, ts in self.subs:
            for t in ts:
                k = (t.out, t.vl, t.poz)
                if k not in keys:
                    keys.append(k)
        return keys

    def _d_basis(self, p):
        rng = self.rng
        idx = [i for i in self._coded(p) if p.list_periods[i].split is None]
        if not idx:
            return False
        x = p.list_periods[rng.choice(idx)]
        mine = [(y.out, y.vl, y.poz) for y in p.list_periods]
        choices = [k for k in self._keys() if k not in mine and bool(k[0]) == bool(x.out)]
        if not choices:
            return False
        k = rng.choice(choices)
        old = (x.out, x.vl, x.poz)
        for y in p.list_periods:
            if (y.out, y.vl, y.poz) == old:
                y.out, y.vl, y.poz = k
        old = (old[0] or old[1], old[2])
        return self._note(p, "basis/code mismatch", "List %s %s, individual data %s %s" % (
            x.out or x.vl, x.poz, old[0], old[1]))

    def _vl_periods(self, p, ok):
        return [i for i in self._coded(p)
                if p.list_periods[i].vl and p.list_periods[i].vl != "28-ПДРК"
                and any(f in p.list_periods[i].vl for f in RATE_FAMILIES) and ok(i)]

    def _d_rate(self, p):
        idx = self._vl_periods(p, lambda i: True)
        if not idx:
            return False
        i = self.rng.choice(idx)
        x = p.list_periods[i]
        new = self.rng.choice([r for r in (0.25, 0.5, 0.75) if r != x.rate])
        old = x.rate
        x.rate = new
        return self._note(p, "rate mismatch", "individual data %s, List %s" % (
            fmt_num(old), fmt_num(new)))

    def _d_rate_above_one(self, p):
        idx = self._vl_periods(p, lambda i: True)
        if not idx:
            return False
        i = self.rng.choice(idx)
        x = p.list_periods[i]
        isp = [y for y in p.is_periods
               if y.t is not None and (y.beg, y.end, y.vl) == (x.beg, x.end, x.vl)]
        if not isp:
            return False
        if isp[0].rate < 1.0:
            isp[0].rate = 1.0
        x.rate = self.rng.choice([1.25, 1.5])
        return self._note(p, "rate above one", "List %s" % fmt_num(x.rate))

    def _d_worked_mismatch(self, p):
        idx = [i for i in self._coded(p) if p.list_periods[i].md]
        if not idx:
            return False
        x = p.list_periods[self.rng.choice(idx)]
        m, d = x.md
        x.md = (m, d + 1) if d < 29 else (m + 1, 0)
        return self._note(p, "worked time mismatch", "List %d мес. %d дн." % x.md)

    def _d_worked_missing(self, p):
        idx = self._coded(p)
        if not idx:
            return False
        x = p.list_periods[self.rng.choice(idx)]
        if x.md:
            x.md = None
            return self._note(p, "worked time missing in List")
        x.md = months_days(x.beg, x.end)
        return self._note(p, "worked time missing in individual data")

    def _d_position_missing(self, p):
        idx = [i for i in self._coded(p) if p.list_periods[i].poz]
        if not idx:
            return False
        x = p.list_periods[self.rng.choice(idx)]
        old = x.poz
        keys = {k[2] for k in self._keys()}
        digits = list("0123456789")
        self.rng.shuffle(digits)
        new = next((old[:-1] + d for d in digits if old[:-1] + d not in keys), None)
        if new is None:
            return False
        for y in p.is_periods:
            if y.t is not None and (y.beg, y.end, y.poz) == (x.beg, x.end, x.poz):
                y.poz = new
        x.poz = new
        return self._note(p, "position missing from List", new)

    # -- staffing positions, sized from the days the individual data claim
    def _is_entries(self, per):
        """(basis, code, weighted days) of the periods one IS period yields."""
        if per.t is None:
            return []
        out = []
        days = per.end - per.beg + 1
        if per.split is not None:
            if isinstance(per.split, Tmpl):
                out.append((per.split.out, per.split.poz.upper(), days * 1.0))
            else:
                r = per.split_rate or 0.0
                out.append((per.split, "", days * weight_factor(r, per.split)))
        basis = per.out or per.vl
        r = 1.0 if per.vl == "28-ПДРК" else (per.rate or 0.0)
        out.append((basis, per.poz.upper(), days * weight_factor(r, basis)))
        return out

    def _staffing(self):
        rng, cal = self.rng, self.cal
        need = {}
        for p in self.people:
            if not p.in_is:
                continue
            for per in p.is_periods:
                for b, c, kd in self._is_entries(per):
                    need[(b, c)] = need.get((b, c), 0.0) + kd
        # entries: one per (subdivision, template); a split-off line needs its own
        entries = []
        counts = {}
        for p in self.people:
            if not p.in_is:
                continue
            for per in p.is_periods:
                if per.t is None:
                    continue
                counts[(per.sub, per.t.prof, per.out or per.vl, per.poz)] = \
                    counts.get((per.sub, per.t.prof, per.out or per.vl, per.poz), 0) + 1
                if per.split is not None:
                    if isinstance(per.split, Tmpl):
                        k = (per.sub, per.split.prof, per.split.out, per.split.poz)
                    else:
                        k = (per.sub, per.t.prof, per.split, "")
                    counts[k] = counts.get(k, 0) + 1
        for si, (_, ts) in enumerate(self.subs):
            seen = set()
            for t in ts:
                for basis, poz in ((t.basis(), t.poz), (t.split, "")):
                    if basis is None or (t.prof, basis, poz) in seen:
                        continue
                    seen.add((t.prof, basis, poz))
                    entries.append([si, t.prof, basis, poz, counts.get((si, t.prof, basis, poz), 0),
                                    0.0, cal.d(1, rng.choice([1, 1, 1, 3, 9]),
                                               rng.randint(cal.year - 8, cal.year - 1))])
        by_key = {}
        for e in entries:
            by_key.setdefault((e[2], e[3].upper()), []).append(e)
        for key, es in by_key.items():
            base = self._base(key[1])
            total_need = need.get(key, 0.0)
            total_count = sum(e[4] for e in es)
            for e in es:
                share = total_need * e[4] / total_count if total_count else 0.0
                staff = math.ceil(share / base * 2) / 2 if share > 0 else 1.0
                staff += rng.choice([0, 0, 0, 0.5, 1]) if share > 0 else 0
                e[5] = max(staff, 0.5)
            while sum(e[5] for e in es) * base < total_need:
                es[0][5] += 0.5
            if total_need > 0 and rng.random() < min(0.5, 5 * self.rate):
                self._excess(key, es, base, total_need)
        self.positions = entries

    def _base(self, code):
        if code == HEATING_CODE and self.days_otop:
            return float(self.days_otop)
        if code in NAVIG_CODES and self.days_navig:
            return float(self.days_navig)
        return float(self.cal.days)

    def _excess(self, key, es, base, total_need):
        # the staffing table lags behind: too few staff units for the days worked
        target = math.floor(total_need / base * 2) / 2
        if target * base >= total_need:
            target -= 0.5
        if target < 0.5 * len(es):
            return
        used = [e for e in es if e[4] > 0] or es
        for e in es:
            e[5] = 0.5
        rest = target - 0.5 * len(es)
        used[0][5] += rest
        self.log.append(("", "day-count excess", "%s %s: %s units for %s days" % (
            key[0], key[1], fmt_num(target), fmt_num(total_need))))


class SnilsPool:
    def __init__(self, rng):
        self.rng = rng
        self.used = set()

    def take(self):
        while True:
            n = self.rng.randrange(2_000_000, 999_999_999)
            if n not in self.used:
                self.used.add(n)
                return snils_text(n)


# ---------------------------------------------------------------- writing

def list_xml(ent, encoding):
    cal = ent.cal
    T = cal.text
    w = []
    a = w.append
    a('<?xml version="1.0" encoding="%s"?>\n' % encoding)
    a('<ФайлПеречня ВерсияФормата="1.2" ДатаСоставления="%s">\n' % T(ent.list_date))
    a('  <Перечень Тип="ИСХОДНЫЙ" Год="%d">\n' % cal.year)
    a('    <Предприятие РегНомер="%s" Наименование="%s" ИНН="%s">\n' % (
        ent.regnum, esc(ent.name), ent.inn))
    if ent.has_heating:
        for b, e in ent.heating:
            a('      <ОтопительныйСезон ДатаНач="%s" ДатаКон="%s"/>\n' % (T(b), T(e)))
    if ent.has_navig:
        for b, e in ent.navig:
            a('      <НавигационныйПериод ДатаНач="%s" ДатаКон="%s"/>\n' % (T(b), T(e)))
    workers = [[] for _ in ent.subs]
    for p in ent.people:
        if not p.in_list:
            continue
        for per in p.list_periods:
            lst = workers[per.sub]
            if lst and lst[-1][0] is p:
                lst[-1][1].append(per)
            else:
                lst.append((p, [per]))
    for p in ent.archived:
        workers[p.sub].append((p, p.list_periods))
    by_sub = {}
    for e in ent.positions:
        by_sub.setdefault(e[0], []).append(e)
    for si, (name, _) in enumerate(ent.subs):
        a('      <Подразделение Наименование="%s">\n' % esc(name))
        a('        <ПоименныйСписок>\n')
        for p, periods in workers[si]:
            comment = ' Комментарий="ISARCHIVE"' if p.archived else ""
            ot = ' Отчество="%s"' % p.ot_l if p.ot_l else ""
            a('          <Работник СтраховойНомер="%s" Фамилия="%s" Имя="%s"%s%s>\n' % (
                p.list_snils, p.fam_l, p.im_l, ot, comment))
            for per in periods:
                list_period(a, T, per)
            a('          </Работник>\n')
        a('        </ПоименныйСписок>\n')
        for e in by_sub.get(si, []):
            _, prof, basis, poz, _, staff, beg = e
            a('        <Позиция ДатаНач="%s">\n' % T(beg))
            a('          <Профессия>%s</Профессия>\n' % esc(prof))
            a('          <ОснованиеЛьготы>%s</ОснованиеЛьготы>\n' % basis)
            if poz:
                a('          <ПозицияСписка>%s</ПозицияСписка>\n' % poz)
            a('          <КоличествоШтат>%s</КоличествоШтат>\n' % fmt_num(staff))
            a('        </Позиция>\n')
        a('      </Подразделение>\n')
    a('    </Предприятие>\n')
    a('  </Перечень>\n')
    a('</ФайлПеречня>\n')
    return "".join(w)


def list_period(a, T, per):
    def one(out, vl, poz, rate, md, prof):
        a('            <ПериодРаботы ДатаНач="%s" ДатаКон="%s">\n' % (T(per.beg), T(per.end)))
        a('              <Профессия>%s</Профессия>\n' % esc(prof))
        a('              <ОснованиеЛьготы>%s</ОснованиеЛьготы>\n' % (out or vl))
        if poz:
            a('              <ПозицияСписка>%s</ПозицияСписка>\n' % poz)
        if rate is not None:
            a('              <Ставка>%s</Ставка>\n' % ("%.2f" % rate))
        if md:
            a('              <ФактическиОтработано><Месяцев>%d</Месяцев><Дней>%d</Дней>'
              '</ФактическиОтработано>\n' % md)
        a('            </ПериодРаботы>\n')

    if isinstance(per.split, Tmpl):
        one(per.split.out, None, per.split.poz, None, None, per.split.prof)
    elif per.split:
        one(None, per.split, "", per.split_rate, None, per.prof)
    one(per.out, per.vl, per.poz, per.rate, per.md, per.prof)


def is_record(a, T, year, p, num):
    a('    <ИС_СЗВ-4-1>\n')
    a('      <НомерВпачке>%d</НомерВпачке>\n' % num)
    a('      <ТипСведений>ИСХОДНАЯ</ТипСведений>\n')
    a('      <СтраховойНомер>%s</СтраховойНомер>\n' % p.snils)
    a('      <ФИО>\n        <Фамилия>%s</Фамилия>\n        <Имя>%s</Имя>\n' % (
        p.fam.upper(), p.im.upper()))
    if p.ot:
        a('        <Отчество>%s</Отчество>\n' % p.ot.upper())
    a('      </ФИО>\n')
    a('      <РасчетныйПериод>%d</РасчетныйПериод>\n' % year)
    if p.unpaid:
        months, days = p.unpaid
        a('      <АдминистративныйОтпуск>\n')
        if months:
            a('        <ВсеМесяцы>%s</ВсеМесяцы>\n' % months)
        a('        <ВсеДни>%d</ВсеДни>\n      </АдминистративныйОтпуск>\n' % days)
    a('      <ВсеПериодыРаботы>\n')
    a('        <КоличествоПериодов>%d</КоличествоПериодов>\n' % len(p.is_periods))
    for n, per in enumerate(p.is_periods, 1):
        a('        <ПериодРаботы>\n')
        a('          <ОсновнаяСтрока>\n')
        a('            <НомерСтроки>%d</НомерСтроки>\n' % n)
        a('            <ДатаНачалаПериода>%s</ДатаНачалаПериода>\n' % T(per.beg))
        a('            <ДатаКонцаПериода>%s</ДатаКонцаПериода>\n' % T(per.end))
        a('            <ОсобенностиУчета>\n')
        if per.out:
            a('              <ОсобыеУсловияТруда>\n'
              '                <ОснованиеОУТ>%s</ОснованиеОУТ>\n' % per.out)
            if per.poz:
                a('                <ПозицияСписка>%s</ПозицияСписка>\n' % per.poz)
            a('              </ОсобыеУсловияТруда>\n')
        if per.vl:
            a('              <ВыслугаЛет>\n                <ОснованиеВЛ>%s</ОснованиеВЛ>\n' % per.vl)
            a('                <ДоляСтавки>%s</ДоляСтавки>\n' % fmt_num(per.rate or 1.0))
            if per.hours is not None:
                a('                <ВыработкаВчасах><Часы>%s</Часы><Минуты>0</Минуты>'
                  '</ВыработкаВчасах>\n' % per.hours)
            a('              </ВыслугаЛет>\n')
        if per.leave:
            a('              <ДекретДети>%s</ДекретДети>\n' % per.leave)
        a('              <ПрофессияДолжность>%s</ПрофессияДолжность>\n' % esc(per.prof.upper()))
        if per.md:
            a('              <ИсчисляемыйСтаж>\n'
              '                <ОснованиеИС>СЕЗОН</ОснованиеИС>\n'
              '                <ВыработкаКалендарная><ВсеМесяцы>%d</ВсеМесяцы>'
              '<ВсеДни>%d</ВсеДни></ВыработкаКалендарная>\n'
              '              </ИсчисляемыйСтаж>\n' % per.md)
        a('            </ОсобенностиУчета>\n')
        a('          </ОсновнаяСтрока>\n')
        if per.split is not None:
            a('          <ДополнительныеСтроки>\n            <ОсобенностиУчета>\n')
            if isinstance(per.split, Tmpl):
                a('              <ОсобыеУсловияТруда>\n'
                  '                <ОснованиеОУТ>%s</ОснованиеОУТ>\n'
                  '                <ПозицияСписка>%s</ПозицияСписка>\n'
                  '              </ОсобыеУсловияТруда>\n' % (per.split.out, per.split.poz))
            else:
                a('              <ВыслугаЛет>\n'
                  '                <ОснованиеВЛ>%s</ОснованиеВЛ>\n'
                  '                <ДоляСтавки>%s</ДоляСтавки>\n'
                  '              </ВыслугаЛет>\n' % (per.split, fmt_num(per.split_rate or 1.0)))
            a('            </ОсобенностиУчета>\n          </ДополнительныеСтроки>\n')
        a('        </ПериодРаботы>\n')
    a('      </ВсеПериодыРаботы>\n')
    a('    </ИС_СЗВ-4-1>\n')


def pack_xml(ent, encoding, number, sub_number, people, date_made):
    cal = ent.cal
    T = cal.text
    w = []
    a = w.append
    a('<?xml version="1.0" encoding="%s"?>\n' % encoding)
    a('<ФайлПФР>\n')
    a('  <ИмяФайла>PFR-700-Y-%d-ORG-%s-DCK-%05d-DPT-000000-DCK-00000.XML</ИмяФайла>\n' % (
        cal.year, ent.regnum, number))
    a('  <ЗаголовокФайла>\n    <ВерсияФормата>07.00</ВерсияФормата>\n'
      '    <ТипФайла>ВНЕШНИЙ</ТипФайла>\n'
      '    <ПрограммаПодготовкиДанных><НазваниеПрограммы>ПК «Персучет»</НазваниеПрограммы>'
      '<Версия>3.1</Версия></ПрограммаПодготовкиДанных>\n'
      '    <ИсточникДанных>СТРАХОВАТЕЛЬ</ИсточникДанных>\n  </ЗаголовокФайла>\n')
    a('  <ПачкаСЗВ4>\n')
    a('    <СоставительПачки>\n      <НалоговыйНомер><ИНН>%s</ИНН></НалоговыйНомер>\n' % ent.inn)
    a('      <НаименованиеОрганизации>%s</НаименованиеОрганизации>\n' % esc(ent.name))
    a('      <РегистрационныйНомер>%s</РегистрационныйНомер>\n    </СоставительПачки>\n' % ent.regnum)
    a('    <НомерПачки>\n      <Основной>%05d</Основной>\n' % number)
    if sub_number is not None:
        a('      <ПоПодразделению>%d</ПоПодразделению>\n' % sub_number)
    a('    </НомерПачки>\n')
    a('    <ТипСведений>ИСХОДНАЯ</ТипСведений>\n')
    a('    <РасчетныйПериод>%d</РасчетныйПериод>\n' % cal.year)
    a('    <КоличествоДокументов>%d</КоличествоДокументов>\n' % len(people))
    a('    <ДатаСоставления>%s</ДатаСоставления>\n' % T(date_made))
    for n, p in enumerate(people, 1):
        is_record(a, T, cal.year, p, n)
    a('  </ПачкаСЗВ4>\n')
    a('</ФайлПФР>\n')
    return "".join(w)


def write(path, text, encoding):
    data = text.encode("cp1251" if encoding == "windows-1251" else "utf-8")
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


def regnum_text(rng, used):
    while True:
        r = "%03d-%03d-%06d" % (rng.choice([66, 74, 59, 72, 86, 18, 45]), rng.randint(1, 60),
                                rng.randint(1, 99999))
        if r not in used:
            used.add(r)
            return r


def generate(args):
    rng = random.Random(args.seed)
    cal = Calendar(args.year)
    lists_dir = os.path.join(args.out, "lists")
    is_dir = os.path.join(args.out, "is")
    os.makedirs(lists_dir, exist_ok=True)
    os.makedirs(is_dir, exist_ok=True)
    pool = SnilsPool(rng)
    used_regnums = set()
    kinds = ["plant", "hospital", "school", "port"]
    log = []
    total_bytes = 0
    for k in range(args.regnums):
        regnum = regnum_text(rng, used_regnums)
        kind = kinds[k % len(kinds)] if args.regnums <= len(kinds) else rng.choice(kinds)
        ent = Enterprise(rng, cal, regnum, kind, args.persons, args.discrepancy_rate, pool)
        enc = "UTF-8" if rng.random() < args.encoding_mix else "windows-1251"
        total_bytes += write(os.path.join(lists_dir, "PERECHEN-%d-%s.xml" % (cal.year, regnum)),
                             list_xml(ent, enc), enc)
        people = [p for p in ent.people if p.in_is]
        people.sort(key=lambda p: (p.fam, p.im, p.ot, p.snils))
        by_sub = rng.random() < 0.2
        made = cal.d(rng.randint(1, 28), 2, cal.year + 1)
        for n, start in enumerate(range(0, len(people), args.pack_size), 1):
            chunk = people[start:start + args.pack_size]
            enc = "UTF-8" if rng.random() < args.encoding_mix else "windows-1251"
            name = "PFR-700-Y-%d-ORG-%s-DCK-%05d-DPT-000000-DCK-00000.XML" % (
                cal.year, regnum, n)
            total_bytes += write(os.path.join(is_dir, name),
                                 pack_xml(ent, enc, n, n if by_sub else None, chunk, made), enc)
        for snils, what, detail in ent.log:
            log.append("%s\t%s\t%s\t%s\n" % (regnum, snils, what, detail))
    with open(os.path.join(args.out, "discrepancies.tsv"), "w", encoding="utf-8") as f:
        f.write("regnum\tinsurance number\tdiscrepancy\tdetail\n")
        f.writelines(log)
    return total_bytes, len(log)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", required=True, help="output directory (lists/ and is/ inside)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--year", type=int, default=2010, help="reporting year")
    ap.add_argument("--regnums", type=int, default=3, help="number of employers")
    ap.add_argument("--persons", type=int, default=100, help="persons per employer")
    ap.add_argument("--pack-size", type=int, default=200, help="records per pack file (1-200)")
    ap.add_argument("--discrepancy-rate", type=float, default=0.02,
                    help="share of persons given one discrepancy")
    ap.add_argument("--encoding-mix", type=float, default=0.3,
                    help="share of files written in UTF-8; the rest in windows-1251")
    args = ap.parse_args(argv)
    if not 1 <= args.pack_size <= 200:
        ap.error("--pack-size must be between 1 and 200")
    if not 1900 < args.year < 2100:
        ap.error("--year must be a four-digit year")
    if args.regnums < 0 or args.persons < 0:
        ap.error("--regnums and --persons must not be negative")
    if not 0.0 <= args.discrepancy_rate <= 1.0 or not 0.0 <= args.encoding_mix <= 1.0:
        ap.error("--discrepancy-rate and --encoding-mix are shares between 0 and 1")
    total, found = generate(args)
    print("%s: %d employers, %d persons each, %d discrepancies, %.1f MB" % (
        args.out, args.regnums, args.persons, found, total / 1e6))


if __name__ == "__main__":
    main(sys.argv[1:])
