select sigla from zelan_pec.destino_abate d where d.id_destino_abate = 2
minus select sigla from zelan_pec.destino_abate where prioridade > 0 and rownum < 5;