"""The result table read through AT-SPI: the list's name, its column headers, its cells, and
the filter box driven through the bus (its rows and the counter follow).

    test_result_table.py WINDOW_PROGRAM   (brisca_atspi_window)
"""
import sys

import pyatspi

import atspi_helpers as h


def test():
    process, app = h.start(sys.argv[1])
    try:
        table = h.wait_find(app, pyatspi.ROLE_TABLE, "资源列表")
        headers = h.table_headers(table)
        h.check(headers[:3] == ["序号", "标题(双击打开地址) 温馨提醒:更多功能请右键!", "下载地址"],
                "headers: %r" % headers)
        # Several sources, a link mark and sizes: their columns are there too.
        for caption in ("来源", "网盘", "状态", "大小"):
            h.check(caption in headers, "no %s column in %r" % (caption, headers))
        column = {name: index for index, name in enumerate(headers)}
        h.check(h.wait_for(lambda: h.table_rows(table) == 3), "rows: %d" % h.table_rows(table))
        h.check(h.table_cell(table, 0, column["来源"]) == "搜索引擎1、搜索引擎2",
                "sources: %r" % h.table_cell(table, 0, column["来源"]))
        h.check(h.table_cell(table, 1, column["网盘"]) == "磁力链接", "drive")
        h.check(h.table_cell(table, 1, column["状态"]) == "失效", "state")
        h.check(h.table_cell(table, 2, 1) == "流浪地球 国语", "title")

        box = h.wait_find(app, pyatspi.ROLE_TEXT, "筛选")
        h.type_into(box, "流浪 -国语")
        h.check(h.wait_for(lambda: h.table_rows(table) == 1),
                "filtered rows: %d" % h.table_rows(table))
        h.check(h.table_cell(table, 0, 1) == "流浪地球 1080p", "filtered title")
        counter = h.wait_find(app, pyatspi.ROLE_LABEL, "显示 1 / 共 3")
        h.check(counter is not None, "counter")
        h.type_into(box, "")
        h.check(h.wait_for(lambda: h.table_rows(table) == 3), "rows after clearing")
    finally:
        process.terminate()
        process.wait(10)


if __name__ == "__main__":
    h.run(test)
