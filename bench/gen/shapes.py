#!/usr/bin/env python3
"""Input shapes that once made a run explode, for the benchmark.

  codes      one person with N periods of identical dates on both sides, each
             with a code of its own (--periods, default 3000): every pair of an
             individual-data period and a named-list period is a basis/code
             mismatch, so the protocol grows with N * N
  periods    one person with N periods of distinct dates on both sides
             (--periods, default 120000), all agreeing
  shared     N employers (--employers, default 12000), one small pack each,
             all in one List file (about 12 MB)

Writes OUT/lists and OUT/is. Python 3 standard library only; the same
arguments give the same bytes.
"""

import argparse
import datetime
import os

YEAR = 2010
HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n'


def is_file(regnum, name, records):
    out = [HEAD, "<ФайлПФР><ПачкаВходящихДокументов><ВХОДЯЩАЯ_ОПИСЬ>",
           "<НомерПачки><Основной>00001</Основной></НомерПачки>",
           f"<СоставительПачки><НаименованиеОрганизации>{name}</НаименованиеОрганизации>",
           f"<РегистрационныйНомер>{regnum}</РегистрационныйНомер></СоставительПачки>",
           "</ВХОДЯЩАЯ_ОПИСЬ><ПачкаСЗВ4><ТипСведений>ИСХОДНАЯ</ТипСведений>",
           f"<РасчетныйПериод>{YEAR}</РасчетныйПериод></ПачкаСЗВ4>\n"]
    out.extend(records)
    out.append("</ПачкаВходящихДокументов></ФайлПФР>\n")
    return "".join(out)


def is_record(number, insurance, periods):
    out = [f"<ИС_СЗВ-4-1><НомерВпачке>{number}</НомерВпачке>",
           f"<СтраховойНомер>{insurance}</СтраховойНомер>",
           "<ФИО><Фамилия>ИВАНОВ</Фамилия><Имя>ИВАН</Имя><Отчество>ИВАНОВИЧ</Отчество></ФИО>",
           f"<РасчетныйПериод>{YEAR}</РасчетныйПериод><ВсеПериодыРаботы>\n"]
    for start, end, code in periods:
        out.append(f"<ПериодРаботы><ОсновнаяСтрока><ДатаНачалаПериода>{start}</ДатаНачалаПериода>"
                   f"<ДатаКонцаПериода>{end}</ДатаКонцаПериода><ОсобенностиУчета>"
                   f"<ОсобыеУсловияТруда><ОснованиеОУТ>27-1</ОснованиеОУТ>"
                   f"<ПозицияСписка>{code}</ПозицияСписка></ОсобыеУсловияТруда>"
                   "<ПрофессияДолжность>ТОКАРЬ</ПрофессияДолжность></ОсобенностиУчета>"
                   "</ОсновнаяСтрока></ПериодРаботы>\n")
    out.append("</ВсеПериодыРаботы></ИС_СЗВ-4-1>\n")
    return "".join(out)


def worker(insurance, periods):
    out = [f'<Работник СтраховойНомер="{insurance}" Фамилия="ИВАНОВ" Имя="ИВАН" '
           'Отчество="ИВАНОВИЧ">\n']
    for start, end, code in periods:
        out.append(f'<ПериодРаботы ДатаНач="{start}" ДатаКон="{end}"><Профессия>ТОКАРЬ</Профессия>'
                   f"<ОснованиеЛьготы>27-1</ОснованиеЛьготы><ПозицияСписка>{code}</ПозицияСписка>"
                   "<Ставка>1</Ставка></ПериодРаботы>\n")
    out.append("</Работник>\n")
    return "".join(out)


def enterprise(regnum, workers, codes):
    out = [f'<Предприятие РегНомер="{regnum}"><Подразделение><ПоименныйСписок>\n']
    out.extend(workers)
    out.append("</ПоименныйСписок>\n")
    for code in codes:
        out.append(f'<Позиция ДатаНач="01.01.{YEAR}"><ОснованиеЛьготы>27-1</ОснованиеЛьготы>'
                   f"<ПозицияСписка>{code}</ПозицияСписка><КоличествоШтат>1000000</КоличествоШтат>"
                   "<Профессия>ТОКАРЬ</Профессия></Позиция>\n")
    out.append("</Подразделение></Предприятие>\n")
    return "".join(out)


def list_file(enterprises):
    # One "Перечень" per employer: its first element names the employer.
    return (HEAD + "<ФайлПФР>\n" +
            "".join(f'<Перечень Тип="ИСХОДНЫЙ">{e}</Перечень>\n' for e in enterprises) +
            "</ФайлПФР>\n")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def day(offset):
    return (datetime.date(1700, 1, 1) + datetime.timedelta(days=offset)).strftime("%d.%m.%Y")


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("shape", choices=["codes", "periods", "shared"])
    ap.add_argument("--out", required=True)
    ap.add_argument("--periods", type=int)
    ap.add_argument("--employers", type=int, default=12000)
    args = ap.parse_args()
    regnum = "066-019-000001"
    insurance = "001-001-001 01"

    if args.shape == "codes":
        n = args.periods or 3000
        is_periods = [(f"01.01.{YEAR}", f"31.12.{YEAR}", f"1{i:07d}А") for i in range(n)]
        list_periods = [(f"01.01.{YEAR}", f"31.12.{YEAR}", f"2{i:07d}Б") for i in range(n)]
        write(f"{args.out}/is/pack.xml",
              is_file(regnum, "ООО Коды", [is_record(1, insurance, is_periods)]))
        write(f"{args.out}/lists/list.xml",
              list_file([enterprise(regnum, [worker(insurance, list_periods)],
                                    [p[2] for p in is_periods])]))
    elif args.shape == "periods":
        n = args.periods or 120000
        periods = [(day(i), day(i), "1010100А") for i in range(n)]
        write(f"{args.out}/is/pack.xml",
              is_file(regnum, "ООО Периоды", [is_record(1, insurance, periods)]))
        write(f"{args.out}/lists/list.xml",
              list_file([enterprise(regnum, [worker(insurance, periods)], ["1010100А"])]))
    else:
        enterprises = []
        for e in range(args.employers):
            number = f"066-{e // 1000000:03d}-{e % 1000000:06d}"
            periods = [(f"01.01.{YEAR}", f"31.12.{YEAR}", "1010100А")]
            write(f"{args.out}/is/pack-{e:06d}.xml",
                  is_file(number, f"ООО Номер {e}", [is_record(1, insurance, periods)]))
            enterprises.append(enterprise(number, [worker(insurance, periods)], ["1010100А"]))
        write(f"{args.out}/lists/list.xml", list_file(enterprises))


if __name__ == "__main__":
    main()
