SELECT * FROM (
select id_destino_abate, sigla "Sigla", descricao from zelan_pec.destino_abate -- destinos
)
/* Clausula WHERE */
WHERE Upper("DESCRICAO") LIKE :VALOR_PESQUISA
/* Clausula ORDER BY */
ORDER BY "Sigla"