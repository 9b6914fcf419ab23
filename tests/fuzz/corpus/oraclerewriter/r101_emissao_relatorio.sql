select data_emissao_relatorio
  from zelan_pec.parametros
  where codigo_empresa = :codigo_empresa
