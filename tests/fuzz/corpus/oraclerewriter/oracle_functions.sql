SELECT LPAD('123', 2, '0'), LPAD(7, 2, '0'), LPAD('ab', 4), NVL('', 'x'), DECODE(2, 1, 'um', 2, 'dois', 'outro'),
 SUBSTR('Condenações', -3, 2), UPPER('ação'), TRIM('  a b  ') FROM DUAL