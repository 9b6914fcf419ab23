#!/usr/bin/env python3
"""Reads an XLSX workbook with openpyxl, a reader independent of the writer, and prints what the
tests check as JSON: each sheet's cells (formulas as written and the results stored with them,
number format, bold), merged ranges, frozen cell, print set-up, column widths, hidden rows and
outline levels, and charts (kind, title, series with the ranges they read, anchor cell)."""

import datetime
import json
import sys

import openpyxl


def plain(value):
    if isinstance(value, (datetime.datetime, datetime.date)):
        return value.isoformat()
    return value


def reference(data):
    """The formula of a series' name, values or categories, whichever kind of reference it is."""
    if data is None:
        return None
    for kind in ("numRef", "strRef"):
        ref = getattr(data, kind, None)
        if ref is not None:
            return ref.f
    return None


def title_text(title):
    try:
        return "".join(run.t for paragraph in title.tx.rich.p for run in (paragraph.r or []))
    except AttributeError:
        return None


def charts_of(ws):
    out = []
    for chart in getattr(ws, "_charts", []):
        anchor = chart.anchor._from
        out.append({
            "kind": chart.tagname,
            "title": title_text(chart.title) if chart.title else None,
            "series": [{"name": reference(s.tx), "values": reference(s.val), "categories": reference(s.cat)}
                       for s in chart.series],
            "anchor": [anchor.row, anchor.col],
        })
    return out


def main(path):
    written = openpyxl.load_workbook(path)
    stored = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for ws in written.worksheets:
        results = stored[ws.title]
        cells = {}
        for row in ws.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                cells[cell.coordinate] = {
                    "value": plain(cell.value),
                    "type": type(cell.value).__name__,
                    "result": plain(results[cell.coordinate].value),
                    "format": cell.number_format,
                    "bold": bool(cell.font and cell.font.b),
                }
        setup = ws.page_setup
        sheets.append({
            "title": ws.title,
            "cells": cells,
            "merged": sorted(str(r) for r in ws.merged_cells.ranges),
            "freeze": ws.freeze_panes,
            "orientation": setup.orientation,
            "paperSize": setup.paperSize,
            "fitToPage": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
            "fitToWidth": setup.fitToWidth,
            "fitToHeight": setup.fitToHeight,
            "widths": {letter: dim.width for letter, dim in ws.column_dimensions.items() if dim.width},
            "maxRow": ws.max_row,
            "maxColumn": ws.max_column,
            "charts": charts_of(ws),
            "hiddenRows": sorted(r for r, dim in ws.row_dimensions.items() if dim.hidden),
            "outline": {str(r): dim.outlineLevel for r, dim in ws.row_dimensions.items() if dim.outlineLevel},
        })
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
