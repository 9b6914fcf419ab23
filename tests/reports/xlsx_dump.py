#!/usr/bin/env python3
"""Reads an XLSX workbook with openpyxl, a reader independent of the writer, and prints what the
tests check as JSON: each sheet's cells (formulas as written and the results stored with them),
merged ranges, frozen cell, print set-up and column widths."""

import datetime
import json
import sys

import openpyxl


def plain(value):
    if isinstance(value, (datetime.datetime, datetime.date)):
        return value.isoformat()
    return value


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
        })
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
